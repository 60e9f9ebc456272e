/*
 * dtdNumericCommon.cpp: the NUMERIC image: its tables, the check of images
 * that come from outside, and the conversions from text, integers and
 * binary floating point and back to numbers.
 *
 * Every conversion into the image goes through one path: significant
 * decimal digits with the position of the decimal point, rounded half up
 * to the digits the precision and scale keep, checked against the range
 * after rounding, then packed two digits a byte.  Integers and doubles
 * reach that path exactly (no detour through a rounded double).
 */
#include <cmath>
#include <bit>
#include <dtdNumeric.h>

/*
 * Tables
 */
const stlChar dtdNumericDigitStringArr[204][3] =
{
    /* negative images: row b is the text of 101 - b */
    "XX", "XX", "99", "98", "97", "96", "95", "94", "93", "92", "91", "90",
    "89", "88", "87", "86", "85", "84", "83", "82", "81", "80", "79", "78",
    "77", "76", "75", "74", "73", "72", "71", "70", "69", "68", "67", "66",
    "65", "64", "63", "62", "61", "60", "59", "58", "57", "56", "55", "54",
    "53", "52", "51", "50", "49", "48", "47", "46", "45", "44", "43", "42",
    "41", "40", "39", "38", "37", "36", "35", "34", "33", "32", "31", "30",
    "29", "28", "27", "26", "25", "24", "23", "22", "21", "20", "19", "18",
    "17", "16", "15", "14", "13", "12", "11", "10", "09", "08", "07", "06",
    "05", "04", "03", "02", "01", "00",
    /* positive images: row 102 + b is the text of b - 1 */
    "XX", "00", "01", "02", "03", "04",
    "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28",
    "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40",
    "41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52",
    "53", "54", "55", "56", "57", "58", "59", "60", "61", "62", "63", "64",
    "65", "66", "67", "68", "69", "70", "71", "72", "73", "74", "75", "76",
    "77", "78", "79", "80", "81", "82", "83", "84", "85", "86", "87", "88",
    "89", "90", "91", "92", "93", "94", "95", "96", "97", "98", "99", "XX"
};

// Indexed directly by the stored byte of a negative image. Byte 59 stands for 101 - 59 = 42, and
// row 59 holds "42".
const stlChar ( * const dtdNumericNegDigitString )[3] = &dtdNumericDigitStringArr[0];
// Skips the 102 negative rows so that a positive stored byte can also be used as the index. Byte
// 43 reads row 102 + 43 = 145, which holds "42". A byte outside 1 to 100 reads an "XX" row or
// leaves the positive rows altogether.
const stlChar ( * const dtdNumericPosDigitString )[3] = &dtdNumericDigitStringArr[102];

/* Exponent suffixes "E-325" .. "E+324". */
struct dtdExponentTable
{
    // One row for each exponent from the minimum to the maximum, both included. The array sits
    // inside a struct because a constexpr function cannot return a bare array.
    dtdNumberExponentEntry mRows[DTD_NUMBER_EXPONENT_MAX - DTD_NUMBER_EXPONENT_MIN + 1];
};

// Builds the table at compile time, so it is ready before any run-time initialiser of another
// source can ask for it.
static constexpr dtdExponentTable dtdMakeExponentTable()
{
    dtdExponentTable sTable{};

    for( stlInt32 sExp = DTD_NUMBER_EXPONENT_MIN; sExp <= DTD_NUMBER_EXPONENT_MAX; sExp++ )
    {
        // The row number is the distance from the lowest exponent. With a minimum of -325,
        // exponent -7 fills row 318 with "E-7" and length 3.
        dtdNumberExponentEntry & sRow = sTable.mRows[sExp - DTD_NUMBER_EXPONENT_MIN];
        stlInt32 sAbs = ( sExp < 0 ) ? -sExp : sExp;
        stlInt32 sPos = 0;

        sRow.mString[sPos++] = 'E';
        sRow.mString[sPos++] = ( sExp < 0 ) ? '-' : '+';
        if( sAbs >= 100 )
        {
            sRow.mString[sPos++] = (stlChar)( '0' + sAbs / 100 );
        }
        // This tests the whole value and not what is left after the hundreds, so the middle zero
        // of 105 is written: "E+105". Smaller exponents get no padding, as in "E+5" and "E+40".
        if( sAbs >= 10 )
        {
            sRow.mString[sPos++] = (stlChar)( '0' + ( sAbs / 10 ) % 10 );
        }
        sRow.mString[sPos++] = (stlChar)( '0' + sAbs % 10 );
        // The length is kept with the text so that dtdNumericToBinaryText can copy exactly the
        // characters needed without measuring the string.
        sRow.mLength = (stlInt16)sPos;
    }
    return sTable;
}

static constexpr dtdExponentTable gDtdExponentTable = dtdMakeExponentTable();

// Points at the row of exponent 0, in the middle of the table, so that the exponent itself,
// negative or not, is the subscript. A subscript outside the minimum and maximum leaves the table.
const dtdNumberExponentEntry * const dtdNumberExponentString = &gDtdExponentTable.mRows[-DTD_NUMBER_EXPONENT_MIN];

/*
 * The addition digit map: row 2 x sign(A) + sign(B), entry = stored byte
 * of A + stored byte of B + incoming carry.
 */
struct dtdDigitMapTable
{
    // A stored byte is at most 101 in a negative image and 100 in a positive one. The largest
    // index is therefore 202, either 101 + 101 or 100 + 101 with a carry of 1, which gives 203
    // columns.
    dtdNumericCarryInfo mRows[4][203];
};

static constexpr dtdDigitMapTable dtdMakeDigitMap()
{
    // The braces clear the whole map, so a sum that no branch below covers, such as index 0, keeps
    // the entry { 0, 0 }.
    dtdDigitMapTable sMap{};

    for( stlInt32 i = 0; i < 203; i++ )
    {
        /* row 0: negative sum of magnitudes */
        if( ( i >= 1 ) && ( i <= 102 ) )
        {
            // Negative bytes are 101 - digit, so a larger magnitude gives a smaller sum and the
            // carry is -1. For 60 + 70 the bytes 41 + 31 make 72. The entry is 71, which stands
            // for digit 30, and the carry moves the hundred to the next byte.
            sMap.mRows[0][i] = { -1, (stlUInt8)( i - 1 ) };
        }
        else if( i >= 103 )
        {
            // The two digits together stay below 100, so there is no carry. For 20 + 30 the bytes
            // 81 + 71 make 152, and the entry 51 stands for digit 50.
            sMap.mRows[0][i] = { 0, (stlUInt8)( i - 101 ) };
        }
        /* row 1: negative difference */
        if( i == 1 )
        {
            sMap.mRows[1][i] = { 1, 0 };
        }
        else if( ( i >= 2 ) && ( i <= 102 ) )
        {
            // A is negative and B positive, and the result stays in the negative encoding. For
            // digits 42 and 17 the bytes 59 + 18 make 77, and the entry 76 is 101 - 25.
            sMap.mRows[1][i] = { 0, (stlUInt8)( i - 1 ) };
        }
        else if( i >= 103 )
        {
            // The digit of B is the larger one, so a hundred is borrowed. In this encoding the
            // borrow is a carry of +1. For digits 17 and 42 the bytes 84 + 43 make 127, and the
            // entry 26 stands for 75.
            sMap.mRows[1][i] = { 1, (stlUInt8)( i - 101 ) };
        }
        /* row 2: positive difference */
        if( ( i >= 1 ) && ( i <= 101 ) )
        {
            // A is positive and B negative, and the digit of A is the smaller one, so the next
            // byte lends a hundred through the carry of -1. For digits 17 and 42 the bytes 18 + 59
            // make 77, and the entry 76 stands for 75.
            sMap.mRows[2][i] = { -1, (stlUInt8)( i - 1 ) };
        }
        else if( ( i >= 102 ) && ( i <= 201 ) )
        {
            // No borrow is needed. For digits 42 and 17 the bytes 43 + 84 make 127, and the entry
            // 26 is the positive form of 25.
            sMap.mRows[2][i] = { 0, (stlUInt8)( i - 101 ) };
        }
        /* row 3: positive sum of magnitudes */
        if( i == 1 )
        {
            sMap.mRows[3][i] = { 1, 0 };
        }
        else if( ( i >= 2 ) && ( i <= 101 ) )
        {
            // Each positive byte carries an offset of one, so the sum of two holds one offset too
            // many. Taking it away leaves a valid positive byte: 21 + 31 = 52 becomes 51, which is
            // digit 50.
            sMap.mRows[3][i] = { 0, (stlUInt8)( i - 1 ) };
        }
        else if( ( i >= 102 ) && ( i <= 201 ) )
        {
            // The digits reach 100 or more. For 60 + 70 the bytes 61 + 71 make 132, and the entry
            // 31 is digit 30 with a carry of 1.
            sMap.mRows[3][i] = { 1, (stlUInt8)( i - 101 ) };
        }
    }
    return sMap;
}

static constexpr dtdDigitMapTable gDtdDigitMap = dtdMakeDigitMap();

// A reference to the array inside the wrapper struct, so users of the map see a plain
// two-dimensional array and nothing is copied.
const dtdNumericCarryInfo ( &dtdNumericDigitMap )[4][203] = gDtdDigitMap.mRows;
// Has the same content as the entries that dtdMakeDigitMap leaves unset.
const dtdNumericCarryInfo dtdNumericInvalidCarryInfo = { 0, 0 };

struct dtdLenCompTable
{
    // Indexed by the lengths of two images, so that a comparison finds both the common length and
    // the verdict on a tie without branching.
    dtlNumericLenComp mRows[DTL_NUMERIC_MAX_SIZE + 1][DTL_NUMERIC_MAX_SIZE + 1];
};

static constexpr dtdLenCompTable dtdMakeLenComp()
{
    dtdLenCompTable sTable{};

    // Starts at 1 because an image has at least its first byte. Row 0 and column 0 stay zero.
    for( stlInt32 i = 1; i <= DTL_NUMERIC_MAX_SIZE; i++ )
    {
        for( stlInt32 j = 1; j <= DTL_NUMERIC_MAX_SIZE; j++ )
        {
            sTable.mRows[i][j].mOrder = (stlInt8)( ( i < j ) ? -1 : ( ( i > j ) ? 1 : 0 ) );
            // The first byte is not counted, so this is the number of digit bytes that both images
            // have. Lengths 3 and 5 give a common length of 2 and order -1.
            sTable.mRows[i][j].mCommonLen = (stlUInt8)( ( ( i < j ) ? i : j ) - 1 );
        }
    }
    return sTable;
}

static constexpr dtdLenCompTable gDtdLenComp = dtdMakeLenComp();

const dtlNumericLenComp ( &dtlNumericLenCompTable )[DTL_NUMERIC_MAX_SIZE + 1][DTL_NUMERIC_MAX_SIZE + 1] = gDtdLenComp.mRows;

const stlUInt8 dtlNumericZero[2] = { 101, 1 };

/*
 * Attribute checks
 */
#define DTD_NUMERIC_FLOAT_MAX_POINT_POS  126   /* FLOAT keeps values below 10^126 */
// Limits every digit run handled here. The largest 128-bit magnitude has 39 digits and just fits,
// while the text parser drops the digits beyond this count.
#define DTD_NUMERIC_MAX_PARSED_DIGITS    39

// Checks a decimal precision and a scale before any conversion uses them. The conversions below
// call it first, so a bad attribute is reported ahead of bad input.
static stlStatus dtdCheckNumericAttr( stlInt64 aPrecision, stlInt64 aScale, stlErrorStack * aErrorStack )
{
    const dtlDataTypeInfoDomain * sDomain = &gDataTypeInfoDomain[DTL_TYPE_NUMBER];

    if( ( aPrecision < 0 ) || ( aPrecision > DTL_NUMERIC_MAX_PRECISION ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_NUMBER], aPrecision,
                      sDomain->mMinInfo.mArgNum1, sDomain->mMaxInfo.mArgNum1 );
        return STL_FAILURE;
    }
    // The scale of a FLOAT is the marker DTL_NOT_APPLICABLE and not a number, so it must be let
    // through before the range is tested.
    if( ( aScale != DTL_NOT_APPLICABLE ) &&
        ( ( aScale < sDomain->mMinInfo.mArgNum2 ) || ( aScale > sDomain->mMaxInfo.mArgNum2 ) ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_SCALE_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[DTL_TYPE_NUMBER], aScale,
                      sDomain->mMinInfo.mArgNum2, sDomain->mMaxInfo.mArgNum2 );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

// Turns the declared precision into decimal digits. A FLOAT declares its precision in bits and is
// translated through a table; other types already count decimal digits.
stlStatus dtdNumericDecimalPrecision( dtlDataType     aType,
                                      stlInt64        aPrecision,
                                      stlInt64        aScale,
                                      stlInt64      * aDecimalPrecision,
                                      stlErrorStack * aErrorStack )
{
    const dtlDataTypeInfoDomain * sDomain = &gDataTypeInfoDomain[aType];

    // This must come before the table lookup below, because the precision is the index into
    // dtlBinaryToDecimalPrecision.
    if( ( aPrecision < sDomain->mMinInfo.mArgNum1 ) || ( aPrecision > sDomain->mMaxInfo.mArgNum1 ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_PRECISION_OUT_OF_RANGE, NULL, aErrorStack,
                      dtlDataTypeName[aType], aPrecision,
                      sDomain->mMinInfo.mArgNum1, sDomain->mMaxInfo.mArgNum1 );
        return STL_FAILURE;
    }
    *aDecimalPrecision = ( aType == DTL_TYPE_FLOAT ) ? dtlBinaryToDecimalPrecision[aPrecision] : aPrecision;
    // The output has already been written at this point, so after a failure on the scale its
    // content has no meaning for the caller.
    return dtdCheckNumericAttr( *aDecimalPrecision, aScale, aErrorStack );
}

/*
 * Images
 */
stlStatus dtdCheckNumericImage( const dtlDataValue * aValue, stlErrorStack * aErrorStack )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64         sLength = aValue->mLength;
    stlUInt8         sLow;
    stlUInt8         sHigh;
    stlInt64         i;

    // The length is tested first because the checks below read the bytes up to it.
    if( ( sLength < 1 ) || ( sLength > DTL_NUMERIC_MAX_SIZE ) || ( sImage == NULL ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }

    // Zero is the only value with no digit bytes, so a lone byte must be exactly the zero byte.
    if( sLength == 1 )
    {
        STL_TRY_THROW( sImage[0] == DTL_NUMERIC_ZERO_BYTE, RAMP_ERR_INVALID_IMAGE );
        return STL_SUCCESS;
    }

    // The sign decides which digit bytes can occur. A positive digit d is stored as d + 1, giving
    // 1 to 100, and a negative one as 101 - d, giving 2 to 101.
    if( DTL_NUMERIC_IS_POSITIVE( sImage[0] ) )
    {
        sLow  = 1;
        sHigh = 100;
    }
    else
    {
        sLow  = 2;
        sHigh = 101;
    }
    // The text and arithmetic routines use these bytes as table indexes or decode them with no
    // test of their own, so an outside image has to pass here first. Digit bytes that stand for 00
    // are accepted, even when all of them do.
    for( i = 1; i < sLength; i++ )
    {
        STL_TRY_THROW( ( sImage[i] >= sLow ) && ( sImage[i] <= sHigh ), RAMP_ERR_INVALID_IMAGE );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_IMAGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// Expands the digit bytes to characters and then trims zeros at both ends. The exponent returned
// belongs to the first digit kept: 500 is the single byte 05 at 100^1, which gives digits "5" and
// exponent 2.
void dtdNumericToDecimalText( const stlUInt8 * aImage, stlInt64 aLength, dtdNumericDecimalText * aText )
{
    const stlChar ( * sDigitString )[3];
    stlChar         sAll[2 * DTL_NUMERIC_MAX_DIGIT_COUNT];
    stlInt32        sCount = 0;
    stlInt32        sFirst = 0;
    stlInt32        sLast;
    stlInt64        i;

    aText->mIsNegative = DTL_NUMERIC_IS_POSITIVE( aImage[0] ) ? STL_FALSE : STL_TRUE;
    sDigitString = aText->mIsNegative ? dtdNumericNegDigitString : dtdNumericPosDigitString;

    // The second condition keeps sAll from overflowing when the length is larger than an image can
    // have.
    for( i = 1; ( i < aLength ) && ( i <= DTL_NUMERIC_MAX_DIGIT_COUNT ); i++ )
    {
        sAll[sCount++] = sDigitString[aImage[i]][0];
        sAll[sCount++] = sDigitString[aImage[i]][1];
    }

    /* the first character stands at 10^(2e + 1) */
    aText->mExponent = 2 * dtlNumericExponent( aImage[0] ) + 1;
    // Each dropped leading zero moves the first digit one place down, so the exponent follows. The
    // byte 05 at exponent 1 becomes "5" at exponent 0.
    while( ( sFirst < sCount ) && ( sAll[sFirst] == '0' ) )
    {
        sFirst++;
        aText->mExponent--;
    }
    sLast = sCount;
    // Trailing zeros go without touching the exponent, because it is tied to the first digit and
    // not to the last.
    while( ( sLast > sFirst ) && ( sAll[sLast - 1] == '0' ) )
    {
        sLast--;
    }
    // The count is 0 when all digit bytes are zero. The exponent then describes no digit, so a
    // caller has to test the count first.
    aText->mDigitCount = sLast - sFirst;
    // The digits are copied without a terminator; only mDigitCount tells where they end.
    stlMemmove( aText->mDigits, &sAll[sFirst], (stlSize)aText->mDigitCount );
}

// Zero carries no sign here, so a negative value that rounds or underflows to nothing becomes the
// same image as a positive one.
static void dtdSetNumericZero( stlUInt8 * aImage, stlInt64 * aLength )
{
    aImage[0] = DTL_NUMERIC_ZERO_BYTE;
    *aLength = 1;
}

// Packs 0.d1d2... x 10^aPointPos into base-100 bytes, with the decimal point falling between two
// bytes. For 123.45 the digits 12345 and point 3 give bytes 1, 23, 45 and exponent 1. The first
// digit must not be zero, or the image would start with an empty byte. The image buffer is not
// measured here and must hold a full image.
stlStatus dtdPackNumericDigits( stlBool          aIsNegative,
                                const stlUInt8 * aDigits,
                                stlInt32         aDigitCount,
                                stlInt64         aPointPos,
                                stlUInt8       * aImage,
                                stlInt64       * aLength,
                                stlInt32         aOverflowCode,
                                stlErrorStack  * aErrorStack )
{
    // 39 digits need at most 20 bytes: either one digit alone and 19 pairs, or 19 pairs and one
    // digit left over.
    stlUInt8 sBytes[DTL_NUMERIC_MAX_DIGIT_COUNT + 1];
    stlInt32 sByteCount = 0;
    stlInt32 sPos = 0;
    stlInt64 sExponent;
    stlInt32 i;

    STL_DASSERT( aDigitCount <= DTD_NUMERIC_MAX_PARSED_DIGITS );

    // Reached with no digits when rounding has removed all of them, for example 0.004 at scale 2.
    if( aDigitCount <= 0 )
    {
        dtdSetNumericZero( aImage, aLength );
        return STL_SUCCESS;
    }

    /* an odd point position leaves the first digit alone in its byte */
    if( ( aPointPos & 1 ) != 0 )
    {
        // In 123.45 the point stands after three digits, so 1 goes alone and the pairs 23 and 45
        // line up with the point.
        sBytes[sByteCount++] = aDigits[0];
        sPos = 1;
    }
    for( ; sPos + 1 < aDigitCount; sPos += 2 )
    {
        sBytes[sByteCount++] = (stlUInt8)( aDigits[sPos] * 10 + aDigits[sPos + 1] );
    }
    if( sPos < aDigitCount )
    {
        // A last digit without a partner is the tens half of its byte: in 0.125 the final 5 is
        // stored as 50.
        sBytes[sByteCount++] = (stlUInt8)( aDigits[sPos] * 10 );
    }
    // Zero bytes at the end add nothing to the value, since the exponent counts from the first
    // byte. Without this step 100 would be stored as 1, 00 and differ in length from the same
    // value reached another way.
    while( ( sByteCount > 0 ) && ( sBytes[sByteCount - 1] == 0 ) )
    {
        sByteCount--;
    }
    if( sByteCount == 0 )
    {
        dtdSetNumericZero( aImage, aLength );
        return STL_SUCCESS;
    }

    // Halves the point position rounding up: positions 3 and 4 both give exponent 1. The shift
    // rounds towards minus infinity, which negative positions need: -2 gives -2, while a division
    // would truncate and give -1.
    sExponent = ( ( aPointPos + 1 ) >> 1 ) - 1;
    // Overflow is found before the first write, so a failure leaves the image and its length as
    // they were.
    if( sExponent > DTL_NUMERIC_MAX_EXPONENT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aOverflowCode, NULL, aErrorStack );
        return STL_FAILURE;
    }
    // A value too small for the exponent byte becomes zero and is not an error, unlike one that is
    // too large.
    if( sExponent < DTL_NUMERIC_MIN_EXPONENT )
    {
        dtdSetNumericZero( aImage, aLength );
        return STL_SUCCESS;
    }

    if( aIsNegative )
    {
        // Subtracting turns the order round, so a larger negative magnitude has smaller bytes: -5
        // stores its digit as 96 and -7 as 94. For -123.45 the digit bytes are 100, 78 and 56.
        aImage[0] = (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - sExponent );
        for( i = 0; i < sByteCount; i++ )
        {
            aImage[i + 1] = (stlUInt8)( 101 - sBytes[i] );
        }
    }
    else
    {
        // The top bit marks a positive image. The digit bytes below are shifted up by one, so no
        // digit is stored as 0: 123.45 gives 2, 24 and 46.
        aImage[0] = (stlUInt8)( 0x80 | ( sExponent + DTL_NUMERIC_EXPONENT_BIAS ) );
        for( i = 0; i < sByteCount; i++ )
        {
            aImage[i + 1] = (stlUInt8)( sBytes[i] + 1 );
        }
    }
    *aLength = 1 + sByteCount;
    return STL_SUCCESS;
}

// Copies a finished image only after its length is known to fit, so a target that is too small is
// neither written in part nor given a new length.
stlStatus dtdStoreNumericImage( const stlUInt8 * aImage,
                                stlInt64         aLength,
                                stlInt64         aAvailableSize,
                                dtlDataValue   * aValue,
                                stlErrorStack  * aErrorStack )
{
    if( aLength > aAvailableSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    stlMemmove( aValue->mValue, aImage, (stlSize)aLength );
    aValue->mLength = aLength;
    return STL_SUCCESS;
}

/*
 * Decimal digits to the image: round half up to what precision and scale
 * keep, check the range after rounding, pack.
 *   FLOAT (scale not applicable): at most aPrecision significant digits,
 *   values below 10^126.  NUMBER(p,s): no digit below 10^-s, values below
 *   10^(p-s).  aMaxDigits caps the significant digits further (a double
 *   keeps 15, a float 6).
 */
typedef struct dtdNumericDigits
{
    stlBool  mIsNegative;
    stlInt32 mCount;
    stlInt64 mPointPos;     /* the value is 0.d1d2... x 10^mPointPos */
    // Digit values from 0 to 9, not characters, most significant first. When mCount is above zero
    // the first one is not zero, and both the range test and the packing count on that.
    stlUInt8 mDigits[DTD_NUMERIC_MAX_PARSED_DIGITS + 1];
} dtdNumericDigits;

// The point position equals the number of digits before the decimal point, so the range test needs
// no arithmetic on the value itself. It holds only while the first digit is not zero.
static stlBool dtdIsPointPosOutOfRange( stlInt64 aPointPos, stlInt64 aPrecision, stlInt64 aScale )
{
    if( aScale == DTL_NOT_APPLICABLE )
    {
        return ( aPointPos > DTD_NUMERIC_FLOAT_MAX_POINT_POS ) ? STL_TRUE : STL_FALSE;
    }
    // NUMBER(5,2) leaves 3 places before the point: 999.99 has position 3 and passes, 1000 has
    // position 4 and fails. The same rule covers a scale above the precision: NUMBER(2,4) accepts
    // 0.0012, at position -2, and refuses 0.012.
    return ( aPointPos > aPrecision - aScale ) ? STL_TRUE : STL_FALSE;
}

/* Keeps the first aKeep digits (0 <= aKeep < mCount), rounded half up on the next one. */
static void dtdRoundDigitsHalfUp( dtdNumericDigits * aDigits, stlInt32 aKeep )
{
    stlInt32 j;

    // The sign plays no part, so halves move away from zero and -2.5 becomes -3. One digit is
    // enough to decide, as the digits after it cannot turn a 4 into a half.
    if( aDigits->mDigits[aKeep] >= 5 )
    {
        // The carry runs left through the nines. 12996 cut to four digits turns both nines into
        // zeros and the 2 into 3, and the trimming below leaves 13.
        for( j = aKeep - 1; ( j >= 0 ) && ( aDigits->mDigits[j] == 9 ); j-- )
        {
            aDigits->mDigits[j] = 0;
        }
        // This is also where aKeep = 0 ends when it rounds up, because the loop starts at -1. For
        // 0.006 at scale 2 the digit 6 at position -2 becomes 1 at position -1, which is 0.01.
        if( j < 0 )
        {
            /* the carry passed the first digit: 10^mPointPos */
            aDigits->mDigits[0] = 1;
            aDigits->mCount = 1;
            aDigits->mPointPos++;
            return;
        }
        aDigits->mDigits[j]++;
    }
    aDigits->mCount = aKeep;
    // The count reaches 0 only when nothing was kept and the first digit was below 5. Callers then
    // see a zero.
    while( ( aDigits->mCount > 0 ) && ( aDigits->mDigits[aDigits->mCount - 1] == 0 ) )
    {
        aDigits->mCount--;
    }
}

// The shared end of the conversions from text, integers and floating point. It tests the range,
// finds how many digits the target keeps, rounds, tests again and packs. aRangeCode lets each
// source report overflow under its own error code.
static stlStatus dtdRoundDigitsToNumeric( dtdNumericDigits * aDigits,
                                          stlInt64           aPrecision,
                                          stlInt64           aScale,
                                          stlInt32           aMaxDigits,
                                          stlInt32           aRangeCode,
                                          stlUInt8         * aImage,
                                          stlInt64         * aLength,
                                          stlErrorStack    * aErrorStack )
{
    stlInt64 sKeep;

    if( aDigits->mCount == 0 )
    {
        dtdSetNumericZero( aImage, aLength );
        return STL_SUCCESS;
    }

    // Rounding can only move the point up, so a value already out of range is refused here. For a
    // NUMBER this also means that the digit count computed next cannot exceed the precision.
    STL_TRY_THROW( dtdIsPointPosOutOfRange( aDigits->mPointPos, aPrecision, aScale ) == STL_FALSE,
                   RAMP_ERR_OUT_OF_RANGE );

    // Counts the digits from the first one down to 10^-scale. 123.456 at scale 2 keeps 3 + 2 = 5
    // digits and rounds to 123.46. A FLOAT has no fixed last place and keeps aPrecision digits
    // wherever the point stands.
    sKeep = ( aScale == DTL_NOT_APPLICABLE ) ? aPrecision : ( aDigits->mPointPos + aScale );
    sKeep = STL_MIN( sKeep, (stlInt64)aMaxDigits );

    // The first digit lies at least two places below the last one kept, so the value is under a
    // tenth of that unit and cannot round up. A count of exactly 0 goes on, because its first
    // digit may still be 5 or more.
    if( sKeep < 0 )
    {
        dtdSetNumericZero( aImage, aLength );
        return STL_SUCCESS;
    }

    if( aDigits->mCount > sKeep )
    {
        // The range has to be tested again after this call. In NUMBER(5,2) the value 999.995
        // passes the first test with position 3, rounds to 1000.00 with position 4 and must fail.
        dtdRoundDigitsHalfUp( aDigits, (stlInt32)sKeep );

        /* rounding 9.99 can add a whole digit */
        STL_TRY_THROW( dtdIsPointPosOutOfRange( aDigits->mPointPos, aPrecision, aScale ) == STL_FALSE,
                       RAMP_ERR_OUT_OF_RANGE );
    }

    return dtdPackNumericDigits( aDigits->mIsNegative, aDigits->mDigits, aDigits->mCount,
                                 aDigits->mPointPos, aImage, aLength, aRangeCode, aErrorStack );

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, aRangeCode, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Text to NUMERIC, over 8-bit, UTF-16 or UTF-32 code units.
 */
#define DTD_NUMERIC_MAX_TEXT_EXPONENT  65535

// Reads blanks, a sign, digits with an optional point and an optional exponent, and returns the
// value as 0.d1d2... x 10^mPointPos. It does no rounding, so the caller still has every digit it
// needs to round once. T is an unsigned code unit, so no unit compares as negative.
template <typename T>
static stlStatus dtdParseNumericText( const T          * aText,
                                      stlInt64           aLength,
                                      dtdNumericDigits * aDigits,
                                      stlErrorStack    * aErrorStack )
{
    stlInt64 sEnd = aLength;
    stlInt64 i = 0;
    stlInt64 sLeadingZeros = 0;
    stlInt64 sIntDigits = 0;      /* digits before the point, stored or dropped */
    stlInt64 sPointPos = 0;
    stlInt64 sExponent = 0;
    stlInt64 sZeros;
    stlBool  sSeenPoint = STL_FALSE;
    stlBool  sAfterZero;          /* the character before is a "0" */
    stlBool  sExpNegative = STL_FALSE;
    stlUInt32 sChar;

    aDigits->mIsNegative = STL_FALSE;
    aDigits->mCount = 0;
    aDigits->mPointPos = 0;

    // Zero units at the end are removed along with blanks, so a length that includes a terminator
    // or zero padding is accepted.
    while( ( sEnd > 0 ) && ( stlIsAsciiBlank( aText[sEnd - 1] ) || ( aText[sEnd - 1] == 0 ) ) )
    {
        sEnd--;
    }
    while( ( i < sEnd ) && stlIsAsciiBlank( aText[i] ) )
    {
        i++;
    }
    STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );

    if( ( aText[i] == '+' ) || ( aText[i] == '-' ) )
    {
        aDigits->mIsNegative = ( aText[i] == '-' ) ? STL_TRUE : STL_FALSE;
        i++;
        // Blanks may also follow the sign, so "- 5" is read as -5.
        while( ( i < sEnd ) && stlIsAsciiBlank( aText[i] ) )
        {
            i++;
        }
        STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
    }

    // Leading zeros are not stored, which keeps the first stored digit non-zero. They are counted
    // only to show that a digit was present, as in "0E5".
    while( ( i < sEnd ) && ( aText[i] == '0' ) )
    {
        i++;
        sLeadingZeros++;
    }
    sAfterZero = ( sLeadingZeros > 0 ) ? STL_TRUE : STL_FALSE;

    while( i < sEnd )
    {
        sChar = (stlUInt32)aText[i];

        if( stlIsAsciiDigit( aText[i] ) )
        {
            // Digits past the buffer are dropped, but sIntDigits still counts those before the
            // point: an integer of 45 digits stores 39 and has point position 45. Half-up rounding
            // looks one digit past the last one kept, so the dropped digits cannot change a result
            // of fewer than 39 digits.
            if( aDigits->mCount < DTD_NUMERIC_MAX_PARSED_DIGITS )
            {
                aDigits->mDigits[aDigits->mCount++] = (stlUInt8)( sChar - '0' );
            }
            if( sSeenPoint == STL_FALSE )
            {
                sIntDigits++;
            }
            sAfterZero = ( sChar == '0' ) ? STL_TRUE : STL_FALSE;
            i++;
        }
        else if( sChar == '.' )
        {
            STL_TRY_THROW( sSeenPoint == STL_FALSE, RAMP_ERR_NOT_NUMERIC );
            sSeenPoint = STL_TRUE;
            i++;
            sAfterZero = STL_FALSE;
            if( aDigits->mCount == 0 )
            {
                /* zeros between the point and the first significant digit */
                sZeros = 0;
                // These zeros move the point and are not stored. "0.0045" skips two of them, so
                // the digits 45 get position -2, and 0.45 x 10^-2 is the value.
                while( ( i < sEnd ) && ( aText[i] == '0' ) )
                {
                    i++;
                    sZeros++;
                }
                sPointPos = -sZeros;
                sAfterZero = ( sZeros > 0 ) ? STL_TRUE : STL_FALSE;
            }
            else
            {
                sPointPos = sIntDigits;
            }
        }
        else if( ( sChar == 'E' ) || ( sChar == 'e' ) )
        {
            // An exponent needs a number in front of it. A zero counts as one although it left
            // nothing in mDigits.
            STL_TRY_THROW( ( aDigits->mCount > 0 ) || ( sLeadingZeros > 0 ) || sAfterZero,
                           RAMP_ERR_NOT_NUMERIC );
            i++;
            STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
            if( ( aText[i] == '+' ) || ( aText[i] == '-' ) )
            {
                sExpNegative = ( aText[i] == '-' ) ? STL_TRUE : STL_FALSE;
                i++;
                STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
            }
            while( ( i < sEnd ) && ( aText[i] == '0' ) )
            {
                i++;
            }
            // The exponent runs to the end of the text, so any character that is not a digit is an
            // error here, a second "E" included.
            for( ; i < sEnd; i++ )
            {
                STL_TRY_THROW( stlIsAsciiDigit( aText[i] ), RAMP_ERR_NOT_NUMERIC );
                sExponent = sExponent * 10 + ( (stlInt64)aText[i] - '0' );
                // Testing after each digit keeps the sum from overflowing, however long the
                // exponent is. The sign is applied later, so the limit holds both ways: 1E-70000
                // is refused, while 1E-60000 goes on and is packed as zero.
                STL_TRY_THROW( sExponent <= DTD_NUMERIC_MAX_TEXT_EXPONENT, RAMP_ERR_OUT_OF_RANGE );
            }
            if( sExpNegative )
            {
                sExponent = -sExponent;
            }
        }
        else
        {
            STL_THROW( RAMP_ERR_NOT_NUMERIC );
        }
    }

    // Without a point in the text, the point stands after the last integer digit.
    if( sSeenPoint == STL_FALSE )
    {
        sPointPos = sIntDigits;
    }
    // "12.5E3" has digits 125 and two of them before the point, so the position is 2 + 3 = 5 and
    // the value 0.125 x 10^5 = 12500.
    aDigits->mPointPos = sPointPos + sExponent;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_NUMERIC )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

template <typename T>
static stlStatus dtdTextToNumeric( const T       * aText,
                                   stlInt64        aLength,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack )
{
    dtdNumericDigits sDigits;

    STL_TRY( dtdCheckNumericAttr( aPrecision, aScale, aErrorStack ) == STL_SUCCESS );
    STL_TRY( dtdParseNumericText( aText, aLength, &sDigits, aErrorStack ) == STL_SUCCESS );
    // The image goes straight into the caller's buffer, which must have room for a full image
    // because its size is not tested. When this fails, neither the buffer nor mLength has been
    // changed.
    STL_TRY( dtdRoundDigitsToNumeric( &sDigits, aPrecision, aScale, DTD_NUMERIC_MAX_PARSED_DIGITS,
                                      DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, (stlUInt8 *)aValue->mValue,
                                      &aValue->mLength, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtdToNumericFromString( const stlChar * aString,
                                  stlInt64        aStringLength,
                                  stlInt64        aPrecision,
                                  stlInt64        aScale,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack )
{
    // The cast makes the bytes unsigned, so a byte from 0x80 up is seen as 128 to 255 and not as a
    // negative number.
    return dtdTextToNumeric( (const stlUInt8 *)aString, aStringLength, aPrecision, aScale, aValue, aErrorStack );
}

/* Wide text: whole code units only, each below 0x80. */
template <typename T>
static stlStatus dtdWideTextToNumeric( const void    * aString,
                                       stlInt64        aStringLength,
                                       stlInt64        aPrecision,
                                       stlInt64        aScale,
                                       dtlDataValue  * aValue,
                                       stlErrorStack * aErrorStack )
{
    const T * sText = (const T *)aString;
    // The length is in bytes and is rounded down to whole units: 7 bytes of UTF-16 text are read
    // as 3 units. A negative length counts as empty text.
    stlInt64  sCount = ( aStringLength > 0 ) ? ( aStringLength / (stlInt64)sizeof( T ) ) : 0;
    stlInt64  i;

    for( i = 0; i < sCount; i++ )
    {
        if( sText[i] >= 0x80 )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
            return STL_FAILURE;
        }
    }
    return dtdTextToNumeric( sText, sCount, aPrecision, aScale, aValue, aErrorStack );
}

stlStatus dtdToNumericFromUtf16WCharString( const void    * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            dtlDataValue  * aValue,
                                            stlErrorStack * aErrorStack )
{
    return dtdWideTextToNumeric<stlUInt16>( aString, aStringLength, aPrecision, aScale, aValue, aErrorStack );
}

stlStatus dtdToNumericFromUtf32WCharString( const void    * aString,
                                            stlInt64        aStringLength,
                                            stlInt64        aPrecision,
                                            stlInt64        aScale,
                                            dtlDataValue  * aValue,
                                            stlErrorStack * aErrorStack )
{
    return dtdWideTextToNumeric<stlUInt32>( aString, aStringLength, aPrecision, aScale, aValue, aErrorStack );
}

stlStatus dtlGetNumericFromString( const stlChar * aString,
                                   stlInt64        aStringLength,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack )
{
    return dtdToNumericFromString( aString, aStringLength, aPrecision, aScale, aValue, aErrorStack );
}

/*
 * The length check: the shape of a number and the room its integer part
 * needs, nothing converted.
 */
stlStatus dtdValidateNumericFromString( const stlChar * aString,
                                        stlInt64        aStringLength,
                                        stlInt64        aPrecision,
                                        stlErrorStack * aErrorStack )
{
    const stlChar * sText = aString;
    stlInt64        sEnd = aStringLength;
    stlInt64        i = 0;
    stlInt64        sIntStart;
    stlInt64        sIntEnd;
    stlInt64        sFracStart = 0;
    stlInt64        sFracEnd = 0;
    stlInt64        sExponent = 0;
    stlInt64        sIntDigits;
    stlInt64        sFracLeadingZeros;
    stlInt64        sPointPos;
    stlBool         sHasPoint = STL_FALSE;
    stlBool         sExpNegative = STL_FALSE;
    stlBool         sIsZero;

    while( ( sEnd > 0 ) && ( stlIsAsciiBlank( sText[sEnd - 1] ) || ( sText[sEnd - 1] == 0 ) ) )
    {
        sEnd--;
    }
    while( ( i < sEnd ) && stlIsAsciiBlank( sText[i] ) )
    {
        i++;
    }
    STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
    if( ( sText[i] == '+' ) || ( sText[i] == '-' ) )
    {
        i++;
        while( ( i < sEnd ) && stlIsAsciiBlank( sText[i] ) )
        {
            i++;
        }
        STL_TRY_THROW( i < sEnd, RAMP_ERR_NOT_NUMERIC );
    }

    // Only the borders of the digit runs are remembered. The digits are never turned into a
    // number, so their count has no limit here.
    sIntStart = i;
    while( ( i < sEnd ) && stlIsAsciiDigit( sText[i] ) )
    {
        i++;
    }
    sIntEnd = i;
    if( ( i < sEnd ) && ( sText[i] == '.' ) )
    {
        sHasPoint = STL_TRUE;
        i++;
        sFracStart = i;
        while( ( i < sEnd ) && stlIsAsciiDigit( sText[i] ) )
        {
            i++;
        }
        sFracEnd = i;
        // A point needs a digit on at least one side: "5." and ".5" pass, "." does not.
        STL_TRY_THROW( ( sIntEnd > sIntStart ) || ( sFracEnd > sFracStart ), RAMP_ERR_NOT_NUMERIC );
    }
    if( ( i < sEnd ) && ( ( sText[i] == 'E' ) || ( sText[i] == 'e' ) ) )
    {
        i++;
        if( ( i < sEnd ) && ( ( sText[i] == '+' ) || ( sText[i] == '-' ) ) )
        {
            sExpNegative = ( sText[i] == '-' ) ? STL_TRUE : STL_FALSE;
            i++;
        }
        STL_TRY_THROW( ( i < sEnd ) && stlIsAsciiDigit( sText[i] ), RAMP_ERR_NOT_NUMERIC );
        for( ; ( i < sEnd ) && stlIsAsciiDigit( sText[i] ); i++ )
        {
            sExponent = sExponent * 10 + ( sText[i] - '0' );
            // The limit is that of a 32-bit integer, and a negative exponent may go one further,
            // as -2147483648 does. Testing after each digit keeps the 64-bit sum from overflowing.
            STL_TRY_THROW( sExponent <= (stlInt64)STL_INT32_MAX + ( sExpNegative ? 1 : 0 ), RAMP_ERR_OUT_OF_RANGE );
        }
        if( sExpNegative )
        {
            sExponent = -sExponent;
        }
    }
    else
    {
        /* without an exponent there must be a digit somewhere */
        STL_TRY_THROW( sHasPoint || ( sIntEnd > sIntStart ), RAMP_ERR_NOT_NUMERIC );
    }
    // Whatever follows the number, such as a second point or a letter, is an error because the
    // blanks at the end are already gone.
    STL_TRY_THROW( i == sEnd, RAMP_ERR_NOT_NUMERIC );

    /* integer digits without leading zeros; a zero value needs no room */
    while( ( sIntStart < sIntEnd ) && ( sText[sIntStart] == '0' ) )
    {
        sIntStart++;
    }
    sIntDigits = sIntEnd - sIntStart;
    sFracLeadingZeros = 0;
    // Without a point both borders of the fraction are 0, so the loop does not run.
    while( ( sFracStart + sFracLeadingZeros < sFracEnd ) && ( sText[sFracStart + sFracLeadingZeros] == '0' ) )
    {
        sFracLeadingZeros++;
    }
    // A zero is let through before the size test, since an exponent cannot make it larger.
    sIsZero = ( ( sIntDigits == 0 ) && ( sFracStart + sFracLeadingZeros == sFracEnd ) ) ? STL_TRUE : STL_FALSE;

    if( sIsZero == STL_FALSE )
    {
        // Gives the same position as the parser would. "120.5E2" has 2 + 3 = 5 digits before the
        // point, and "0.0045E3" has 3 - 2 = 1.
        sPointPos = ( sIntDigits > 0 ) ? ( sExponent + sIntDigits ) : ( sExponent - sFracLeadingZeros );
        // Only large values are refused here. Very small ones pass, because they need no room
        // before the point.
        STL_TRY_THROW( sPointPos <= aPrecision + 88, RAMP_ERR_OUT_OF_RANGE );
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_NUMERIC )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_NUMERIC_LITERAL, NULL, aErrorStack );
    }

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * Integers: their exact decimal digits go the text's way.
 */
static void dtdUInt64ToDigits( stlUInt64 aMagnitude, dtdNumericDigits * aDigits )
{
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
    stlUInt8 sReversed[20];
    stlInt32 sCount = 0;
    stlInt32 i;

    // Division yields the last digit first, hence the reversed copy below. A magnitude of 0 leaves
    // no digits, and dtdRoundDigitsToNumeric takes that as zero.
    while( aMagnitude > 0 )
    {
        sReversed[sCount++] = (stlUInt8)( aMagnitude % 10 );
        aMagnitude /= 10;
    }
    for( i = 0; i < sCount; i++ )
    {
        aDigits->mDigits[i] = sReversed[sCount - 1 - i];
    }
    aDigits->mCount = sCount;
    // An integer has its point after the last digit: 250 is 0.250 x 10^3.
    aDigits->mPointPos = sCount;
}

// The sign and the magnitude travel apart, so one routine serves both signed and unsigned input
// over the full 64 bits. Overflow is reported as a value out of range, not with the code used for
// text.
static stlStatus dtdMagnitudeToNumeric( stlBool         aIsNegative,
                                        stlUInt64       aMagnitude,
                                        stlInt64        aPrecision,
                                        stlInt64        aScale,
                                        dtlDataValue  * aValue,
                                        stlErrorStack * aErrorStack )
{
    dtdNumericDigits sDigits;

    STL_TRY( dtdCheckNumericAttr( aPrecision, aScale, aErrorStack ) == STL_SUCCESS );
    sDigits.mIsNegative = aIsNegative;
    dtdUInt64ToDigits( aMagnitude, &sDigits );
    STL_TRY( dtdRoundDigitsToNumeric( &sDigits, aPrecision, aScale, DTD_NUMERIC_MAX_PARSED_DIGITS,
                                      DTL_ERRCODE_VALUE_OUT_OF_RANGE, (stlUInt8 *)aValue->mValue,
                                      &aValue->mLength, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtdToNumericFromInt64( stlInt64        aInteger,
                                 stlInt64        aPrecision,
                                 stlInt64        aScale,
                                 dtlDataValue  * aValue,
                                 stlErrorStack * aErrorStack )
{
    /* the magnitude as unsigned: -9223372036854775808 has one */
    stlUInt64 sMagnitude = ( aInteger < 0 ) ? ( 0 - (stlUInt64)aInteger ) : (stlUInt64)aInteger;

    return dtdMagnitudeToNumeric( ( aInteger < 0 ) ? STL_TRUE : STL_FALSE, sMagnitude,
                                  aPrecision, aScale, aValue, aErrorStack );
}

stlStatus dtdToNumericFromUInt64( stlUInt64       aInteger,
                                  stlInt64        aPrecision,
                                  stlInt64        aScale,
                                  dtlDataValue  * aValue,
                                  stlErrorStack * aErrorStack )
{
    return dtdMagnitudeToNumeric( STL_FALSE, aInteger, aPrecision, aScale, aValue, aErrorStack );
}

/*
 * A 128-bit magnitude: the first 64-bit division leaves two chunks of 19
 * digits at most, so the digits come from native 64-bit arithmetic.
 */
#define DTD_UINT64_CHUNK_DIGITS  19

// Writes at least aMinCount digits, last digit first, padding with zeros. A lower chunk needs the
// padding: in 10^19 + 5 the low chunk is just 5, and without its 18 zeros the number would read
// 15.
static stlInt32 dtdUInt64ToReversedDigits( stlUInt64 aValue, stlInt32 aMinCount, stlUInt8 * aReversed )
{
    stlInt32 sCount = 0;

    while( ( aValue > 0 ) || ( sCount < aMinCount ) )
    {
        aReversed[sCount++] = (stlUInt8)( aValue % 10 );
        aValue /= 10;
    }
    return sCount;
}

static void dtdUInt128ToDigits( stlUInt128 aMagnitude, dtdNumericDigits * aDigits )
{
    unsigned __int128 sValue = ( (unsigned __int128)aMagnitude.mHighDigit << 64 ) | aMagnitude.mLowDigit;
    unsigned __int128 sHigh;
    stlUInt8          sReversed[DTD_NUMERIC_MAX_PARSED_DIGITS + 1];
    stlInt32          sCount = 0;
    stlInt32          i;

    /* 2^128 has 39 digits: two full chunks and at most one more digit */
    while( ( sValue >> 64 ) != 0 )
    {
        // The quotient can still be wider than 64 bits after one division, as 2^128 / 10^19 is
        // about 3.4 x 10^19, so the loop may run twice.
        sHigh = sValue / gPreDefinedPow[DTD_UINT64_CHUNK_DIGITS];
        sCount += dtdUInt64ToReversedDigits(
            (stlUInt64)( sValue - sHigh * gPreDefinedPow[DTD_UINT64_CHUNK_DIGITS] ),
            DTD_UINT64_CHUNK_DIGITS, &sReversed[sCount] );
        sValue = sHigh;
    }
    // The top part gets no padding, so the digits do not start with a zero, and a magnitude of 0
    // has no digits at all.
    sCount += dtdUInt64ToReversedDigits( (stlUInt64)sValue, 0, &sReversed[sCount] );

    for( i = 0; i < sCount; i++ )
    {
        aDigits->mDigits[i] = sReversed[sCount - 1 - i];
    }
    aDigits->mCount = sCount;
    aDigits->mPointPos = sCount;
}

// Stores aMagnitude x 10^-aValueScale. The image is built in a local buffer first, so aValue
// changes only when rounding, range and available size have all passed.
stlStatus dtlNumericSetValueFromUInt128( dtlDataType     aType,
                                         stlUInt128      aMagnitude,
                                         stlBool         aIsNegative,
                                         stlInt32        aValueScale,
                                         stlInt64        aPrecision,
                                         stlInt64        aScale,
                                         stlInt64        aAvailableSize,
                                         dtlDataValue  * aValue,
                                         stlErrorStack * aErrorStack )
{
    dtdNumericDigits sDigits;
    dtlNumericValue  sImage;
    stlInt64         sLength = 0;
    stlInt64         sPrecision;

    STL_TRY( dtdNumericDecimalPrecision( aType, aPrecision, aScale, &sPrecision, aErrorStack ) == STL_SUCCESS );
    /* the text's exponent is refused beyond five digits, whatever the digits */
    STL_TRY_THROW( ( aValueScale >= -DTD_NUMERIC_MAX_TEXT_EXPONENT ) &&
                   ( aValueScale <= DTD_NUMERIC_MAX_TEXT_EXPONENT ), RAMP_ERR_OUT_OF_RANGE );

    sDigits.mIsNegative = aIsNegative;
    dtdUInt128ToDigits( aMagnitude, &sDigits );
    // Moving the point applies the scale without touching the digits: 12345 with scale 2 goes from
    // position 5 to 3 and means 123.45.
    sDigits.mPointPos -= aValueScale;

    /* the range code is the text's: this stands for "digitsE-scale" parsed */
    STL_TRY( dtdRoundDigitsToNumeric( &sDigits, sPrecision, aScale, DTD_NUMERIC_MAX_PARSED_DIGITS,
                                      DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, sImage.mData, &sLength,
                                      aErrorStack ) == STL_SUCCESS );
    return dtdStoreNumericImage( sImage.mData, sLength, aAvailableSize, aValue, aErrorStack );

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

// The short way for integers that need no precision or scale: base-100 digits straight from the
// magnitude, with no rounding and no way to fail. The buffer must hold 11 bytes, the first byte
// and up to 10 digit bytes.
void dtlInt64ToNumeric( stlInt64 aInteger, dtlDataValue * aValue )
{
    stlUInt8  * sImage = (stlUInt8 *)aValue->mValue;
    stlUInt64   sMagnitude = ( aInteger < 0 ) ? ( 0 - (stlUInt64)aInteger ) : (stlUInt64)aInteger;
    // The largest magnitude, 9223372036854775808, has 19 decimal digits and so fills 10 base-100
    // digits.
    stlUInt8    sReversed[10];
    stlInt32    sCount = 0;
    stlInt32    i;

    if( sMagnitude == 0 )
    {
        sImage[0] = DTL_NUMERIC_ZERO_BYTE;
        aValue->mLength = 1;
        return;
    }
    while( sMagnitude > 0 )
    {
        // The lowest pair comes first. 12345 gives 45, 23, 1, so the exponent is 2 and the bytes
        // are written from the end of this array.
        sReversed[sCount++] = (stlUInt8)( sMagnitude % 100 );
        sMagnitude /= 100;
    }
    if( aInteger < 0 )
    {
        sImage[0] = (stlUInt8)( DTL_NUMERIC_MAX_EXPONENT - ( sCount - 1 ) );
        for( i = 0; i < sCount; i++ )
        {
            sImage[i + 1] = (stlUInt8)( 101 - sReversed[sCount - 1 - i] );
        }
    }
    else
    {
        sImage[0] = (stlUInt8)( 0x80 | ( sCount - 1 + DTL_NUMERIC_EXPONENT_BIAS ) );
        for( i = 0; i < sCount; i++ )
        {
            sImage[i + 1] = (stlUInt8)( sReversed[sCount - 1 - i] + 1 );
        }
    }
    aValue->mLength = 1 + sCount;
}

/*
 * Binary floating point.  The decimal digits of a double are taken from its
 * exact value M x 2^E: floor(M x 2^E / 10^j) is computed exactly, in 128-bit
 * integers where they suffice and in a small big integer otherwise.
 */
#define DTD_BIG_LIMBS  48   /* 1536 bits: more than 5^340 x 2^53 */

// The top limb in use is never zero, and the value 0 has no limbs. Each routine below must leave
// the number that way, because the comparison and the bit length trust mCount.
typedef struct dtdBigInt
{
    stlInt32  mCount;             /* limbs in use, least significant first */
    stlUInt32 mLimbs[DTD_BIG_LIMBS];
} dtdBigInt;

static void dtdBigSet( dtdBigInt * aBig, stlUInt64 aValue )
{
    aBig->mLimbs[0] = (stlUInt32)aValue;
    aBig->mLimbs[1] = (stlUInt32)( aValue >> 32 );
    aBig->mCount = ( aBig->mLimbs[1] != 0 ) ? 2 : ( ( aBig->mLimbs[0] != 0 ) ? 1 : 0 );
}

static void dtdBigMulSmall( dtdBigInt * aBig, stlUInt32 aFactor )
{
    stlUInt64 sCarry = 0;
    stlInt32  i;

    for( i = 0; i < aBig->mCount; i++ )
    {
        // The sum cannot overflow: the largest product plus the largest carry, (2^32 - 1)^2 + 2^32
        // - 1, is still below 2^64.
        sCarry += (stlUInt64)aBig->mLimbs[i] * aFactor;
        aBig->mLimbs[i] = (stlUInt32)sCarry;
        sCarry >>= 32;
    }
    if( sCarry != 0 )
    {
        // Room for the new limb is not tested. The size of DTD_BIG_LIMBS has to cover every
        // product and shift that dtdFloorScaled asks for.
        aBig->mLimbs[aBig->mCount++] = (stlUInt32)sCarry;
    }
}

static void dtdBigMulPow5( dtdBigInt * aBig, stlInt32 aPower )
{
    /* 5^13 is the largest power of five below 2^32 */
    for( ; aPower >= 13; aPower -= 13 )
    {
        dtdBigMulSmall( aBig, 1220703125U );
    }
    // The rest of the power is below 13, so its factor fits in 32 bits. 5^30 takes two steps of
    // 5^13 and then one multiplication by 5^4 = 625.
    if( aPower > 0 )
    {
        stlUInt32 sFactor = 1;
        for( ; aPower > 0; aPower-- )
        {
            sFactor *= 5;
        }
        dtdBigMulSmall( aBig, sFactor );
    }
}

static void dtdBigShiftLeft( dtdBigInt * aBig, stlInt32 aBits )
{
    stlInt32 sWords = aBits / 32;
    stlInt32 sBits = aBits % 32;
    stlInt32 i;

    if( aBig->mCount == 0 )
    {
        return;
    }
    // Whole-word shifts skip this step, because with sBits = 0 the expression would shift a 32-bit
    // limb by 32, which the language leaves undefined.
    if( sBits != 0 )
    {
        aBig->mLimbs[aBig->mCount] = 0;
        // Goes from the top down so that limb i - 1 still has its old bits when they are read. The
        // limb cleared above catches the bits pushed out of the top.
        for( i = aBig->mCount; i > 0; i-- )
        {
            aBig->mLimbs[i] = ( aBig->mLimbs[i] << sBits ) | ( aBig->mLimbs[i - 1] >> ( 32 - sBits ) );
        }
        aBig->mLimbs[0] <<= sBits;
        if( aBig->mLimbs[aBig->mCount] != 0 )
        {
            aBig->mCount++;
        }
    }
    if( sWords > 0 )
    {
        // The source and target overlap, so the limbs move from the top down to avoid overwriting
        // ones not yet copied.
        for( i = aBig->mCount - 1; i >= 0; i-- )
        {
            aBig->mLimbs[i + sWords] = aBig->mLimbs[i];
        }
        for( i = 0; i < sWords; i++ )
        {
            aBig->mLimbs[i] = 0;
        }
        aBig->mCount += sWords;
    }
}

static stlInt32 dtdBigCompare( const dtdBigInt * aX, const dtdBigInt * aY )
{
    stlInt32 i;

    // The number with more limbs is larger only because neither has a zero limb at its top.
    if( aX->mCount != aY->mCount )
    {
        return ( aX->mCount < aY->mCount ) ? -1 : 1;
    }
    for( i = aX->mCount - 1; i >= 0; i-- )
    {
        if( aX->mLimbs[i] != aY->mLimbs[i] )
        {
            return ( aX->mLimbs[i] < aY->mLimbs[i] ) ? -1 : 1;
        }
    }
    return 0;
}

// aX must not be smaller than aY, otherwise the last borrow would be lost. dtdBigDivide compares
// the two before each call.
static void dtdBigSubtract( dtdBigInt * aX, const dtdBigInt * aY )
{
    stlInt64 sBorrow = 0;
    stlInt32 i;

    for( i = 0; i < aX->mCount; i++ )
    {
        stlInt64 sDiff = (stlInt64)aX->mLimbs[i] - ( ( i < aY->mCount ) ? (stlInt64)aY->mLimbs[i] : 0 ) - sBorrow;
        sBorrow = ( sDiff < 0 ) ? 1 : 0;
        // A negative difference is brought back into the limb's range by adding 2^32, which the
        // borrow then takes from the next limb.
        aX->mLimbs[i] = (stlUInt32)( sDiff + ( sBorrow << 32 ) );
    }
    while( ( aX->mCount > 0 ) && ( aX->mLimbs[aX->mCount - 1] == 0 ) )
    {
        aX->mCount--;
    }
}

static void dtdBigShiftRightOne( dtdBigInt * aBig )
{
    stlInt32 i;

    for( i = 0; i < aBig->mCount; i++ )
    {
        aBig->mLimbs[i] >>= 1;
        // Limb i + 1 has not been shifted yet, so its lowest bit can still move into the top of
        // limb i.
        if( i + 1 < aBig->mCount )
        {
            aBig->mLimbs[i] |= aBig->mLimbs[i + 1] << 31;
        }
    }
    while( ( aBig->mCount > 0 ) && ( aBig->mLimbs[aBig->mCount - 1] == 0 ) )
    {
        aBig->mCount--;
    }
}

static stlInt32 dtdBigBitLength( const dtdBigInt * aBig )
{
    if( aBig->mCount == 0 )
    {
        return 0;
    }
    return ( aBig->mCount - 1 ) * 32 + ( 32 - std::countl_zero( aBig->mLimbs[aBig->mCount - 1] ) );
}

/* floor(aNum / aDen) for a quotient below 2^63, by shifting and subtracting. */
static stlUInt64 dtdBigDivide( dtdBigInt * aNum, dtdBigInt * aDen )
{
    // The shift lines up the top bits, so the loop produces one quotient bit per step. For 100 / 7
    // the shift is 4, the steps compare with 112, 56, 28, 14 and 7, and the bits 01110 give 14.
    // Both arguments are used up: aNum ends as the remainder.
    stlInt32  sShift = dtdBigBitLength( aNum ) - dtdBigBitLength( aDen );
    stlUInt64 sQuotient = 0;

    // The divisor has more bits than the number, so the quotient is 0 and nothing needs shifting.
    if( sShift < 0 )
    {
        return 0;
    }
    dtdBigShiftLeft( aDen, sShift );
    for( ; sShift >= 0; sShift-- )
    {
        sQuotient <<= 1;
        if( dtdBigCompare( aNum, aDen ) >= 0 )
        {
            dtdBigSubtract( aNum, aDen );
            sQuotient |= 1;
        }
        // Up to the last step this drops only zeros that the left shift brought in, so the divisor
        // stays exact.
        dtdBigShiftRightOne( aDen );
    }
    return sQuotient;
}

typedef unsigned __int128 dtdUInt128;

// The result fits for powers up to 55. The caller tests that limit before using the value.
static dtdUInt128 dtdPow5UInt128( stlInt32 aPower )
{
    dtdUInt128 sValue = 1;

    for( ; aPower > 0; aPower-- )
    {
        sValue *= 5;
    }
    return sValue;
}

/* floor(aMantissa x 2^aBinExp / 10^aDecExp); the caller keeps the quotient below 2^63. */
static stlUInt64 dtdFloorScaled( stlUInt64 aMantissa, stlInt32 aBinExp, stlInt32 aDecExp )
{
    /* 10^j = 2^j x 5^j */
    stlInt32   sTwos = aBinExp - aDecExp;
    // Each factor goes to the side of the fraction where its power is positive, so both sides are
    // whole numbers. For aBinExp = -3 and aDecExp = -2 the twos are -1 and the fives 2, which
    // makes M x 25 / 2, the same as M / 8 x 100.
    stlInt32   sFives = -aDecExp;
    stlInt32   sNumTwos = ( sTwos > 0 ) ? sTwos : 0;
    stlInt32   sDenTwos = ( sTwos < 0 ) ? -sTwos : 0;
    stlInt32   sNumFives = ( sFives > 0 ) ? sFives : 0;
    stlInt32   sDenFives = ( sFives < 0 ) ? -sFives : 0;
    dtdUInt128 sNum;
    dtdUInt128 sDen;
    dtdBigInt  sBigNum;
    dtdBigInt  sBigDen;

    /* 5^55 < 2^128; a mantissa has at most 53 bits */
    if( ( sNumFives <= 55 ) && ( sDenFives <= 55 ) && ( sDenTwos < 128 ) )
    {
        sNum = aMantissa;
        // Both the product and the shift are tested, since a lost high bit would give a wrong
        // digit without any sign of it. When a test fails, the big integers start again from
        // aMantissa, so a spoilt sNum does no harm.
        if( ( __builtin_mul_overflow( sNum, dtdPow5UInt128( sNumFives ), &sNum ) == false ) &&
            ( ( sNumTwos == 0 ) || ( ( sNumTwos < 128 ) && ( ( sNum >> ( 127 - sNumTwos ) ) == 0 ) ) ) )
        {
            sNum <<= sNumTwos;
            sDen = dtdPow5UInt128( sDenFives );
            // sDenTwos is below 128 here, so the shift count is not negative.
            if( ( sDenTwos == 0 ) || ( ( sDen >> ( 127 - sDenTwos ) ) == 0 ) )
            {
                sDen <<= sDenTwos;
                return (stlUInt64)( sNum / sDen );
            }
        }
    }

    // The exact route for very large and very small values. Only one of the two numbers receives
    // factors of two, and the same holds for the fives.
    dtdBigSet( &sBigNum, aMantissa );
    dtdBigMulPow5( &sBigNum, sNumFives );
    dtdBigShiftLeft( &sBigNum, sNumTwos );
    dtdBigSet( &sBigDen, 1 );
    dtdBigMulPow5( &sBigDen, sDenFives );
    dtdBigShiftLeft( &sBigDen, sDenTwos );
    return dtdBigDivide( &sBigNum, &sBigDen );
}

/*
 * The first 17 significant digits of a positive finite double, truncated,
 * and the point position (the value is 0.d1d2... x 10^point).
 */
#define DTD_FLOAT64_EXACT_DIGITS  17

static void dtdFloat64ToDigits( stlFloat64 aValue, dtdNumericDigits * aDigits )
{
    // The value is sMantissa x 2^sBinExp exactly. 1.0 has the biased exponent 1023 and becomes
    // 2^52 x 2^-52.
    stlUInt64 sBits = std::bit_cast<stlUInt64>( aValue );
    stlInt32  sBiased = (stlInt32)( ( sBits >> 52 ) & 0x7FF );
    stlUInt64 sMantissa = sBits & ( ( STL_UINT64_C( 1 ) << 52 ) - 1 );
    stlInt32  sBinExp;
    stlInt32  sLead;
    stlUInt64 sTop;
    stlInt32  i;

    // A subnormal number has no hidden leading bit, and its exponent is fixed at that of the
    // smallest normal number.
    if( sBiased == 0 )
    {
        sBinExp = -1074;
    }
    else
    {
        sMantissa |= STL_UINT64_C( 1 ) << 52;
        // Subtracts the bias 1023 and the 52 fraction bits, because the mantissa is taken as an
        // integer.
        sBinExp = sBiased - 1075;
    }

    /* the decimal exponent of the first digit: log10 may be one off near powers of ten */
    sLead = (stlInt32)std::floor( std::log10( aValue ) );
    while( STL_TRUE )
    {
        // With the right sLead the quotient has exactly 17 digits: 2.5 gives 25000000000000000.
        // The digits are cut and not rounded, so a value just below a half is not lifted here and
        // then rounded up a second time later.
        sTop = dtdFloorScaled( sMantissa, sBinExp, sLead - ( DTD_FLOAT64_EXACT_DIGITS - 1 ) );
        // 18 digits mean that the guess was one too low, and fewer than 17 that it was too high.
        // Either way it moves towards the right exponent and the quotient is computed again.
        if( sTop >= gPreDefinedPow[DTD_FLOAT64_EXACT_DIGITS] )
        {
            sLead++;
        }
        else if( sTop < gPreDefinedPow[DTD_FLOAT64_EXACT_DIGITS - 1] )
        {
            sLead--;
        }
        else
        {
            break;
        }
    }

    for( i = DTD_FLOAT64_EXACT_DIGITS - 1; i >= 0; i-- )
    {
        aDigits->mDigits[i] = (stlUInt8)( sTop % 10 );
        sTop /= 10;
    }
    aDigits->mCount = DTD_FLOAT64_EXACT_DIGITS;
    // 2.5 ends with the two digits 25. The first digit is not zero, so at least one remains.
    while( ( aDigits->mCount > 0 ) && ( aDigits->mDigits[aDigits->mCount - 1] == 0 ) )
    {
        aDigits->mCount--;
    }
    aDigits->mPointPos = sLead + 1;
}

// A decimal of up to 15 digits survives storage in a double unchanged, and one of up to 6 digits
// survives in a float. Digits beyond that may be artefacts of the binary form.
#define DTD_FLOAT64_DIGITS  15
#define DTD_FLOAT32_DIGITS  6

/*
 * A float's exact digits round once to the target; a double is first reduced
 * to its 15 significant digits (aReduceFirst), then rounded to the target.
 */
static stlStatus dtdBinaryFloatToNumeric( stlFloat64      aReal,
                                          stlInt32        aMaxDigits,
                                          stlBool         aReduceFirst,
                                          stlInt64        aPrecision,
                                          stlInt64        aScale,
                                          dtlDataValue  * aValue,
                                          stlErrorStack * aErrorStack )
{
    dtdNumericDigits sDigits;

    STL_TRY( dtdCheckNumericAttr( aPrecision, aScale, aErrorStack ) == STL_SUCCESS );

    // NaN and the infinities have no decimal digits and must be stopped before the logarithm and
    // the bit arithmetic.
    if( std::isfinite( aReal ) == false )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_VALUE_OUT_OF_RANGE, NULL, aErrorStack );
        STL_TRY( STL_FALSE );
    }
    // Negative zero compares equal and ends here too. Zero must not go further, since its
    // logarithm is not finite.
    if( aReal == 0.0 )
    {
        dtdSetNumericZero( (stlUInt8 *)aValue->mValue, &aValue->mLength );
        return STL_SUCCESS;
    }

    sDigits.mIsNegative = ( aReal < 0.0 ) ? STL_TRUE : STL_FALSE;
    dtdFloat64ToDigits( std::fabs( aReal ), &sDigits );
    // The double nearest to 2.675 lies slightly below it and starts 2.6749999999999998. Reduced to
    // 15 digits first it gives 2.68 at scale 2; rounded directly it would give 2.67.
    if( aReduceFirst && ( sDigits.mCount > aMaxDigits ) )
    {
        /* a double stands for its 15-digit decimal, so 2.675 rounds to the scale as 2.67500 */
        dtdRoundDigitsHalfUp( &sDigits, aMaxDigits );
    }
    // For a float, aMaxDigits is the cap that removes binary noise in the same step as the scale.
    // The digits of 0.1f begin 1000000014, and six of them leave 0.1.
    STL_TRY( dtdRoundDigitsToNumeric( &sDigits, aPrecision, aScale, aMaxDigits,
                                      DTL_ERRCODE_VALUE_OUT_OF_RANGE, (stlUInt8 *)aValue->mValue,
                                      &aValue->mLength, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtdToNumericFromFloat64( stlFloat64      aReal,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack )
{
    return dtdBinaryFloatToNumeric( aReal, DTD_FLOAT64_DIGITS, STL_TRUE, aPrecision, aScale, aValue, aErrorStack );
}

stlStatus dtdToNumericFromFloat32( stlFloat32      aReal,
                                   stlInt64        aPrecision,
                                   stlInt64        aScale,
                                   dtlDataValue  * aValue,
                                   stlErrorStack * aErrorStack )
{
    // Widening a float to a double is exact, so its digits are still those of the float.
    return dtdBinaryFloatToNumeric( (stlFloat64)aReal, DTD_FLOAT32_DIGITS, STL_FALSE, aPrecision, aScale, aValue, aErrorStack );
}

/*
 * NUMERIC to numbers
 */

/* A sign, 40 digits and an exponent suffix of at most 5 characters. */
#define DTD_NUMERIC_BINARY_TEXT_SIZE  ( 1 + 2 * DTL_NUMERIC_MAX_DIGIT_COUNT + 5 )

/*
 * Every digit of a non-zero image as "[-]<digits>E<exponent>": the standard
 * layer's parser then gives the binary value nearest to the decimal one,
 * which no product of a digit prefix and a rounded power of ten does.
 */
static stlInt64 dtdNumericToBinaryText( const stlUInt8 * aImage, stlInt64 aLength, stlChar * aText )
{
    dtdNumericDecimalText sDecimal;
    stlInt32              sExponent;
    stlInt64              sLength = 0;

    dtdNumericToDecimalText( aImage, aLength, &sDecimal );

    if( sDecimal.mIsNegative == STL_TRUE )
    {
        aText[sLength++] = '-';
    }
    if( sDecimal.mDigitCount == 0 )
    {
        /* digit bytes that are all zero: a zero of that sign */
        aText[sLength++] = '0';
        sExponent = 0;
    }
    else
    {
        // The value 123.45 has digits 12345 and first exponent 2, so the suffix is 2 - 5 + 1 = -2
        // and the text reads "12345E-2".
        stlMemmove( aText + sLength, sDecimal.mDigits, (stlSize)sDecimal.mDigitCount );
        sLength += sDecimal.mDigitCount;
        /* the digits read as an integer: the last one stands at 10^(first - count + 1) */
        sExponent = sDecimal.mExponent - sDecimal.mDigitCount + 1;
    }
    // The exponent becomes a subscript into the suffix table on the next line, so it has to lie
    // inside it.
    STL_DASSERT( ( sExponent >= DTD_NUMBER_EXPONENT_MIN ) && ( sExponent <= DTD_NUMBER_EXPONENT_MAX ) );
    stlMemmove( aText + sLength, dtdNumberExponentString[sExponent].mString,
                (stlSize)dtdNumberExponentString[sExponent].mLength );
    sLength += dtdNumberExponentString[sExponent].mLength;

    // The text has no terminator, so the parser must be given this length.
    return sLength;
}

/* 10^0 .. 10^22: exact doubles, and 10^0 .. 10^10 exact floats. */
static const stlFloat64 dtdExactPow10[] =
{
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22
};

/*
 * The short image's digits as one integer and the power of ten its last
 * digit stands at; false when it has more than eight digit bytes.  An
 * integer and a power of ten that are both exact in a binary type give the
 * nearest value of that type in one multiplication or division, as the
 * parser would, at a fraction of its cost.
 */
static stlBool dtdNumericToExactParts( const stlUInt8 * aImage,
                                       stlInt64         aLength,
                                       stlUInt64      * aInteger,
                                       stlInt32       * aPower )
{
    stlUInt64 sInteger = 0;
    stlInt64  i;

    // Eight base-100 digits stay below 10^16, which a 64-bit integer holds with ease. Longer
    // images take the way through text.
    if( aLength - 1 > 8 )
    {
        return STL_FALSE;
    }
    // For 123.45 the bytes 1, 23, 45 make the integer 12345. With exponent 1 and three digit bytes
    // the power is 2 x (1 - 3 + 1) = -2.
    for( i = 1; i < aLength; i++ )
    {
        sInteger = sInteger * 100 + (stlUInt64)dtlNumericDigit( aImage[0], aImage[i] );
    }
    *aInteger = sInteger;
    *aPower   = 2 * ( dtlNumericExponent( aImage[0] ) - (stlInt32)( aLength - 1 ) + 1 );
    return STL_TRUE;
}

template <typename tValue>
static stlBool dtdNumericToExactBinary( const stlUInt8 * aImage, stlInt64 aLength, tValue * aResult )
{
    /* the largest integer and power of ten the type holds exactly */
    constexpr stlUInt64 sMaxInteger = ( sizeof( tValue ) == 8 ) ? ( STL_UINT64_C( 1 ) << 53 ) : ( 1u << 24 );
    // 10^n is 2^n x 5^n, so it is exact while 5^n fits the mantissa: 5^22 is below 2^53 and 5^10
    // below 2^24.
    constexpr stlInt32  sMaxPower   = ( sizeof( tValue ) == 8 ) ? 22 : 10;
    stlUInt64           sInteger;
    stlInt32            sPower;
    tValue              sValue;

    // The shortcut holds only when both the integer and the power are exact in the type. Otherwise
    // there would be more than one rounding, and the result might not be the nearest value.
    if( ( dtdNumericToExactParts( aImage, aLength, &sInteger, &sPower ) == STL_FALSE ) ||
        ( sInteger > sMaxInteger ) || ( sPower > sMaxPower ) || ( sPower < -sMaxPower ) )
    {
        return STL_FALSE;
    }

    sValue = (tValue)sInteger;
    if( sPower >= 0 )
    {
        sValue *= (tValue)dtdExactPow10[sPower];
    }
    else
    {
        // Divides by 10^n instead of multiplying by 10^-n, because negative powers of ten are not
        // exact in binary. 12345 / 100 is rounded once and gives the nearest value to 123.45.
        sValue /= (tValue)dtdExactPow10[-sPower];
    }
    *aResult = DTL_NUMERIC_IS_POSITIVE( aImage[0] ) ? sValue : -sValue;
    return STL_TRUE;
}

/* The image's whole range (10^-130 .. 10^126) lies within a double's, so the nearest double is always finite. */
stlStatus dtdToFloat64FromNumeric( const dtlDataValue * aValue, stlFloat64 * aResult, stlErrorStack * aErrorStack )
{
    stlChar  sText[DTD_NUMERIC_BINARY_TEXT_SIZE];
    stlInt64 sLength;

    // The check comes first because everything after it uses the image bytes without testing them.
    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );

    if( dtlNumericIsZero( aValue ) )
    {
        *aResult = 0.0;
        return STL_SUCCESS;
    }

    // Most of the cost lies in writing and parsing the text, so the short images are settled here
    // first. A false return has not touched *aResult.
    if( dtdNumericToExactBinary( (const stlUInt8 *)aValue->mValue, aValue->mLength, aResult ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    sLength = dtdNumericToBinaryText( (const stlUInt8 *)aValue->mValue, aValue->mLength, sText );
    STL_TRY( stlStrToFloat64( sText, sLength, NULL, aResult, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Straight to the nearest float: through a double first, a value could round twice.  Beyond a float's
 * range fails; below it gives zero. */
stlStatus dtdToFloat32FromNumeric( const dtlDataValue * aValue, stlFloat32 * aResult, stlErrorStack * aErrorStack )
{
    stlChar    sText[DTD_NUMERIC_BINARY_TEXT_SIZE];
    stlInt64   sLength;
    // The parser writes to this local variable, so the caller's result stays untouched when the
    // value does not fit a float.
    stlFloat32 sResult = 0.0f;

    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );

    if( dtlNumericIsZero( aValue ) )
    {
        *aResult = 0.0f;
        return STL_SUCCESS;
    }

    if( dtdNumericToExactBinary( (const stlUInt8 *)aValue->mValue, aValue->mLength, aResult ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    sLength = dtdNumericToBinaryText( (const stlUInt8 *)aValue->mValue, aValue->mLength, sText );
    if( stlStrToFloat32( sText, sLength, NULL, &sResult, aErrorStack ) != STL_SUCCESS )
    {
        /* the parser's own range error gives way to this conversion's */
        (void)stlPopError( aErrorStack );
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_OUT_OF_RANGE, NULL, aErrorStack );
        STL_TRY( STL_FALSE );
    }
    *aResult = sResult;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtlNumericToFloat64( const dtlDataValue * aValue, stlFloat64 * aResult, stlErrorStack * aErrorStack )
{
    return dtdToFloat64FromNumeric( aValue, aResult, aErrorStack );
}

stlStatus dtlNumericToFloat32( const dtlDataValue * aValue, stlFloat32 * aResult, stlErrorStack * aErrorStack )
{
    return dtdToFloat32FromNumeric( aValue, aResult, aErrorStack );
}

/*
 * Truncating conversion to a 64-bit magnitude: at most 10 integer digit
 * bytes, accumulated in 128 bits so the range test is exact.
 */
static stlStatus dtdNumericToMagnitude( const dtlDataValue * aValue,
                                        dtdUInt128         * aMagnitude,
                                        stlBool            * aIsNegative,
                                        stlBool            * aIsFractionDropped,
                                        stlErrorStack      * aErrorStack )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aValue->mValue;
    stlInt64         sDigitCount;
    stlInt32         sExponent;
    stlInt64         sIntBytes;
    dtdUInt128       sMagnitude = 0;
    stlInt64         i;

    // The outputs are set only after this check, so an invalid image leaves them as they were.
    STL_TRY( dtdCheckNumericImage( aValue, aErrorStack ) == STL_SUCCESS );

    *aMagnitude = 0;
    *aIsNegative = STL_FALSE;
    *aIsFractionDropped = STL_FALSE;
    if( dtlNumericIsZero( aValue ) )
    {
        return STL_SUCCESS;
    }

    *aIsNegative = DTL_NUMERIC_IS_POSITIVE( sImage[0] ) ? STL_FALSE : STL_TRUE;
    sExponent = dtlNumericExponent( sImage[0] );
    sDigitCount = aValue->mLength - 1;

    // A negative exponent means a value below 1, with no integer part. The sign is already set, so
    // -0.5 returns magnitude 0 marked as negative, and the callers have to allow for that.
    if( sExponent < 0 )
    {
        *aIsFractionDropped = STL_TRUE;
        return STL_SUCCESS;
    }
    // Exponent 10 starts at 100^10 = 10^20, beyond both 64-bit types. Ten bytes can still reach
    // 10^20 - 1, so the callers make the final range test.
    if( sExponent > 9 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, NULL, aErrorStack );
        STL_TRY( STL_FALSE );
    }

    // Splits the bytes at the point. 123.45 has exponent 1 and three bytes, so two of them make
    // 123, and the third only reports that a fraction was dropped.
    sIntBytes = STL_MIN( sDigitCount, (stlInt64)sExponent + 1 );
    for( i = 1; i <= sIntBytes; i++ )
    {
        sMagnitude = sMagnitude * 100 + (dtdUInt128)dtlNumericDigit( sImage[0], sImage[i] );
    }
    // Puts back the zero bytes that an image leaves out at its end: 1200 is stored as the single
    // byte 12 with exponent 1 and needs one more factor of 100.
    for( i = sIntBytes; i < (stlInt64)sExponent + 1; i++ )
    {
        sMagnitude *= 100;
    }
    *aIsFractionDropped = ( sDigitCount > sIntBytes ) ? STL_TRUE : STL_FALSE;
    *aMagnitude = sMagnitude;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtlNumericToInt64( const dtlDataValue * aValue,
                             stlInt64           * aResult,
                             stlBool            * aIsFractionDropped,
                             stlErrorStack      * aErrorStack )
{
    dtdUInt128 sMagnitude;
    stlBool    sIsNegative;

    STL_TRY( dtdNumericToMagnitude( aValue, &sMagnitude, &sIsNegative, aIsFractionDropped,
                                    aErrorStack ) == STL_SUCCESS );
    if( sIsNegative )
    {
        // The negative side reaches one further, to 2^63. The negation below is done in unsigned
        // arithmetic because +2^63 does not exist as a signed value.
        STL_TRY_THROW( sMagnitude <= (dtdUInt128)STL_INT64_MAX + 1, RAMP_ERR_OUT_OF_RANGE );
        *aResult = (stlInt64)( 0 - (stlUInt64)sMagnitude );
    }
    else
    {
        STL_TRY_THROW( sMagnitude <= (dtdUInt128)STL_INT64_MAX, RAMP_ERR_OUT_OF_RANGE );
        *aResult = (stlInt64)sMagnitude;
    }
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

stlStatus dtlNumericToUInt64( const dtlDataValue * aValue,
                              stlUInt64          * aResult,
                              stlBool            * aIsFractionDropped,
                              stlErrorStack      * aErrorStack )
{
    dtdUInt128 sMagnitude;
    stlBool    sIsNegative;

    STL_TRY( dtdNumericToMagnitude( aValue, &sMagnitude, &sIsNegative, aIsFractionDropped,
                                    aErrorStack ) == STL_SUCCESS );
    /* a negative value below 1 in magnitude truncates to 0 */
    STL_TRY_THROW( ( sIsNegative == STL_FALSE ) || ( sMagnitude == 0 ), RAMP_ERR_OUT_OF_RANGE );
    // An integer part of ten digit bytes can exceed 64 bits, so this test must come before the
    // narrowing cast.
    STL_TRY_THROW( sMagnitude <= (dtdUInt128)STL_UINT64_MAX, RAMP_ERR_OUT_OF_RANGE );
    *aResult = (stlUInt64)sMagnitude;
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_OUT_OF_RANGE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE, NULL, aErrorStack );
    }

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * One-call entries to the operator library
 */
stlStatus dtlNumericMultiplication( dtlDataValue  * aLeft,
                                    dtlDataValue  * aRight,
                                    dtlDataValue  * aResult,
                                    stlErrorStack * aErrorStack )
{
    return dtfNumericMultiplication( aLeft, aRight, aResult, aErrorStack );
}

stlStatus dtlNumAddition( dtlDataValue  * aLeft,
                          dtlDataValue  * aRight,
                          dtlDataValue  * aResult,
                          stlErrorStack * aErrorStack )
{
    return dtfNumericAddition( aLeft, aRight, aResult, aErrorStack );
}

/*
 * Number literals of SQL text
 */

static stlInt64 dtdCountDigits( const stlChar * aText )
{
    // The count ends at the first character that is not a digit, so the text needs a terminator or
    // another such character after its digits.
    stlInt64 sCount = 0;

    while( stlIsAsciiDigit( aText[sCount] ) == STL_TRUE )
    {
        sCount++;
    }
    return sCount;
}

// Measures how long the text is when read as each kind of literal, and leaves the choice to the
// caller. A length of 0 means that the text does not start with that form. A sign in front is not
// part of any form.
void dtlGetNumberLiteralForms( const stlChar * aText, dtlNumberLiteralForms * aForms )
{
    stlInt64 sFraction;
    stlInt64 sPos;
    stlInt64 sExponent;

    aForms->mInteger = dtdCountDigits( aText );
    aForms->mExact = 0;
    aForms->mApproximate = 0;
    // In "1..10" the first point belongs to the range operator. mExact still becomes 2 for "1.",
    // so this flag tells the caller that the integer is the reading that leaves ".." whole.
    aForms->mBeforeRange = ( ( aForms->mInteger > 0 ) && ( aText[aForms->mInteger] == '.' ) &&
                             ( aText[aForms->mInteger + 1] == '.' ) ) ? STL_TRUE : STL_FALSE;

    if( aText[aForms->mInteger] == '.' )
    {
        sFraction = dtdCountDigits( aText + aForms->mInteger + 1 );
        // Digits on one side of the point are enough: "5." and ".5" both have length 2, while a
        // lone "." stays at 0.
        if( ( aForms->mInteger > 0 ) || ( sFraction > 0 ) )
        {
            aForms->mExact = aForms->mInteger + 1 + sFraction;
        }
    }

    // The exponent follows the longest number found so far. In "1.5e-3" that is "1.5", so the
    // search starts at 3 and the approximate form has length 6.
    sPos = ( aForms->mExact > 0 ) ? aForms->mExact : aForms->mInteger;
    if( ( sPos > 0 ) && ( ( aText[sPos] == 'e' ) || ( aText[sPos] == 'E' ) ) )
    {
        sPos++;
        if( ( aText[sPos] == '+' ) || ( aText[sPos] == '-' ) )
        {
            sPos++;
        }
        sExponent = dtdCountDigits( aText + sPos );
        // Without digits after the "e" there is no approximate literal: "12ex" keeps only the
        // integer form of length 2, and the letters are left for the caller.
        if( sExponent > 0 )
        {
            aForms->mApproximate = sPos + sExponent;
        }
    }
}
