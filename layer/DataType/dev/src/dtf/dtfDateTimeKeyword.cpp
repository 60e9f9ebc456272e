/*
 * dtfDateTimeKeyword.cpp: the datetime format keywords, the character
 * classes of format models, the month and day names and the two-digit
 * strings the renderer copies.
 */
#include <dtfDateTime.h>

// The length comes from sizeof, so aText must be a string literal: "SSSSS" takes 6 bytes with its
// NUL and gives 5. With a pointer, sizeof would measure the pointer instead.
#define DTF_KW( aText, aMax, aId, aNum, aGroup, aCat, aInput ) \
    { aText, (stlUInt8)( sizeof( aText ) - 1 ), aMax, aId, aNum, aGroup, aCat, aInput }

/*
 * Rows sharing a first character are consecutive and, within one first
 * character, the longer keyword comes first.
 */
constexpr dtfDateTimeKeyword dtfDateTimeFormattingKeyword[DTF_DATETIME_KEYWORD_COUNT + 1] =
{
    DTF_KW( "A.D.",  4, DTF_KW_A_D_,   0, 0, 1, 1 ),
    DTF_KW( "A.M.",  4, DTF_KW_A_M_,   0, 0, 2, 1 ),
    DTF_KW( "AD",    2, DTF_KW_AD,     0, 0, 1, 1 ),
    DTF_KW( "AM",    2, DTF_KW_AM,     0, 0, 2, 1 ),
    DTF_KW( "Am",    2, DTF_KW_Am,     0, 0, 2, 1 ),
    DTF_KW( "B.C.",  4, DTF_KW_B_C_,   0, 0, 1, 1 ),
    DTF_KW( "BC",    2, DTF_KW_BC,     0, 0, 1, 1 ),
    DTF_KW( "CC",    3, DTF_KW_CC,     1, 0, 1, 0 ),
    DTF_KW( "DAY",   9, DTF_KW_DAY,    0, 0, 1, 1 ),
    DTF_KW( "Day",   9, DTF_KW_Day,    0, 0, 1, 1 ),
    DTF_KW( "DDD",   3, DTF_KW_DDD,    1, 1, 1, 1 ),
    DTF_KW( "DD",    2, DTF_KW_DD,     1, 1, 1, 1 ),
    DTF_KW( "DY",    3, DTF_KW_DY,     0, 0, 1, 1 ),
    DTF_KW( "Dy",    3, DTF_KW_Dy,     0, 0, 1, 1 ),
    DTF_KW( "D",     1, DTF_KW_D,      1, 1, 1, 1 ),
    DTF_KW( "FF1",   1, DTF_KW_FF1,    1, 0, 2, 1 ),
    DTF_KW( "FF2",   2, DTF_KW_FF2,    1, 0, 2, 1 ),
    DTF_KW( "FF3",   3, DTF_KW_FF3,    1, 0, 2, 1 ),
    DTF_KW( "FF4",   4, DTF_KW_FF4,    1, 0, 2, 1 ),
    DTF_KW( "FF5",   5, DTF_KW_FF5,    1, 0, 2, 1 ),
    DTF_KW( "FF6",   6, DTF_KW_FF6,    1, 0, 2, 1 ),
    DTF_KW( "FF",    6, DTF_KW_FF,     1, 0, 2, 1 ),
    DTF_KW( "HH24",  2, DTF_KW_HH24,   1, 0, 2, 1 ),
    DTF_KW( "HH12",  2, DTF_KW_HH12,   1, 0, 2, 1 ),
    DTF_KW( "HH",    2, DTF_KW_HH,     1, 0, 2, 1 ),
    DTF_KW( "IW",    2, DTF_KW_IW,     1, 2, 1, 0 ),
    DTF_KW( "IYYY",  4, DTF_KW_IYYY,   1, 2, 1, 0 ),
    DTF_KW( "IYY",   3, DTF_KW_IYY,    1, 2, 1, 0 ),
    DTF_KW( "IY",    2, DTF_KW_IY,     1, 2, 1, 0 ),
    DTF_KW( "I",     1, DTF_KW_I,      1, 2, 1, 0 ),
    DTF_KW( "J",     7, DTF_KW_J,      1, 0, 1, 1 ),
    DTF_KW( "MI",    2, DTF_KW_MI,     1, 0, 2, 1 ),
    DTF_KW( "MM",    2, DTF_KW_MM,     1, 1, 1, 1 ),
    DTF_KW( "MONTH", 9, DTF_KW_MONTH,  0, 1, 1, 1 ),
    DTF_KW( "Month", 9, DTF_KW_Month,  0, 1, 1, 1 ),
    DTF_KW( "MON",   3, DTF_KW_MON,    0, 1, 1, 1 ),
    DTF_KW( "Mon",   3, DTF_KW_Mon,    0, 1, 1, 1 ),
    DTF_KW( "P.M.",  4, DTF_KW_P_M_,   0, 0, 2, 1 ),
    DTF_KW( "PM",    2, DTF_KW_PM,     0, 0, 2, 1 ),
    DTF_KW( "Pm",    2, DTF_KW_Pm,     0, 0, 2, 1 ),
    DTF_KW( "Q",     1, DTF_KW_Q,      1, 0, 1, 0 ),
    DTF_KW( "RM",    4, DTF_KW_RM,     0, 1, 1, 1 ),
    DTF_KW( "Rm",    4, DTF_KW_Rm,     0, 1, 1, 1 ),
    DTF_KW( "RRRR",  4, DTF_KW_RRRR,   1, 1, 1, 1 ),
    DTF_KW( "RR",    2, DTF_KW_RR,     1, 1, 1, 1 ),
    DTF_KW( "SSSSS", 5, DTF_KW_SSSSS,  1, 0, 2, 1 ),
    DTF_KW( "SYYYY", 4, DTF_KW_SYYYY,  0, 1, 1, 1 ),
    DTF_KW( "SS",    2, DTF_KW_SS,     1, 0, 2, 1 ),
    DTF_KW( "TZH",   2, DTF_KW_TZH,    0, 0, 3, 1 ),
    DTF_KW( "TZM",   2, DTF_KW_TZM,    1, 0, 3, 1 ),
    DTF_KW( "WW",    2, DTF_KW_WW,     1, 0, 1, 0 ),
    DTF_KW( "W",     1, DTF_KW_W,      1, 0, 1, 0 ),
    DTF_KW( "Y,YYY", 5, DTF_KW_Y_YYY,  0, 1, 1, 1 ),
    DTF_KW( "YYYY",  4, DTF_KW_YYYY,   1, 1, 1, 1 ),
    DTF_KW( "YYY",   3, DTF_KW_YYY,    1, 1, 1, 1 ),
    DTF_KW( "YY",    2, DTF_KW_YY,     1, 1, 1, 1 ),
    DTF_KW( "Y",     1, DTF_KW_Y,      1, 1, 1, 1 ),

    DTF_KW( "a.d.",  4, DTF_KW_a_d_,   0, 0, 1, 1 ),
    DTF_KW( "a.m.",  4, DTF_KW_a_m_,   0, 0, 2, 1 ),
    DTF_KW( "ad",    2, DTF_KW_ad,     0, 0, 1, 1 ),
    DTF_KW( "am",    2, DTF_KW_am,     0, 0, 2, 1 ),
    DTF_KW( "b.c.",  4, DTF_KW_b_c_,   0, 0, 1, 1 ),
    DTF_KW( "bc",    2, DTF_KW_bc,     0, 0, 1, 1 ),
    DTF_KW( "cc",    3, DTF_KW_CC,     1, 0, 1, 0 ),
    DTF_KW( "day",   9, DTF_KW_day,    0, 0, 1, 1 ),
    DTF_KW( "ddd",   3, DTF_KW_DDD,    1, 1, 1, 1 ),
    DTF_KW( "dd",    2, DTF_KW_DD,     1, 1, 1, 1 ),
    DTF_KW( "dy",    3, DTF_KW_dy,     0, 0, 1, 1 ),
    DTF_KW( "d",     1, DTF_KW_D,      1, 1, 1, 1 ),
    DTF_KW( "ff1",   1, DTF_KW_FF1,    1, 0, 2, 1 ),
    DTF_KW( "ff2",   2, DTF_KW_FF2,    1, 0, 2, 1 ),
    DTF_KW( "ff3",   3, DTF_KW_FF3,    1, 0, 2, 1 ),
    DTF_KW( "ff4",   4, DTF_KW_FF4,    1, 0, 2, 1 ),
    DTF_KW( "ff5",   5, DTF_KW_FF5,    1, 0, 2, 1 ),
    DTF_KW( "ff6",   6, DTF_KW_FF6,    1, 0, 2, 1 ),
    DTF_KW( "ff",    6, DTF_KW_FF,     1, 0, 2, 1 ),
    DTF_KW( "hh24",  2, DTF_KW_HH24,   1, 0, 2, 1 ),
    DTF_KW( "hh12",  2, DTF_KW_HH12,   1, 0, 2, 1 ),
    DTF_KW( "hh",    2, DTF_KW_HH,     1, 0, 2, 1 ),
    DTF_KW( "iw",    2, DTF_KW_IW,     1, 2, 1, 0 ),
    DTF_KW( "iyyy",  4, DTF_KW_IYYY,   1, 2, 1, 0 ),
    DTF_KW( "iyy",   3, DTF_KW_IYY,    1, 2, 1, 0 ),
    DTF_KW( "iy",    2, DTF_KW_IY,     1, 2, 1, 0 ),
    DTF_KW( "i",     1, DTF_KW_I,      1, 2, 1, 0 ),
    DTF_KW( "j",     7, DTF_KW_J,      1, 0, 1, 1 ),
    DTF_KW( "mi",    2, DTF_KW_MI,     1, 0, 2, 1 ),
    DTF_KW( "mm",    2, DTF_KW_MM,     1, 1, 1, 1 ),
    DTF_KW( "month", 9, DTF_KW_month,  0, 1, 1, 1 ),
    DTF_KW( "mon",   3, DTF_KW_mon,    0, 1, 1, 1 ),
    DTF_KW( "p.m.",  4, DTF_KW_p_m_,   0, 0, 2, 1 ),
    DTF_KW( "pm",    2, DTF_KW_pm,     0, 0, 2, 1 ),
    DTF_KW( "q",     1, DTF_KW_Q,      1, 0, 1, 0 ),
    DTF_KW( "rm",    4, DTF_KW_rm,     0, 1, 1, 1 ),
    DTF_KW( "rrrr",  4, DTF_KW_RRRR,   1, 1, 1, 1 ),
    DTF_KW( "rr",    2, DTF_KW_RR,     1, 1, 1, 1 ),
    DTF_KW( "sssss", 5, DTF_KW_SSSSS,  1, 0, 2, 1 ),
    DTF_KW( "syyyy", 4, DTF_KW_SYYYY,  0, 1, 1, 1 ),
    DTF_KW( "ss",    2, DTF_KW_SS,     1, 0, 2, 1 ),
    DTF_KW( "tzh",   2, DTF_KW_TZH,    0, 0, 3, 1 ),
    DTF_KW( "tzm",   2, DTF_KW_TZM,    1, 0, 3, 1 ),
    DTF_KW( "ww",    2, DTF_KW_WW,     1, 0, 1, 0 ),
    DTF_KW( "w",     1, DTF_KW_W,      1, 0, 1, 0 ),
    DTF_KW( "y,yyy", 5, DTF_KW_Y_YYY,  0, 1, 1, 1 ),
    DTF_KW( "yyyy",  4, DTF_KW_YYYY,   1, 1, 1, 1 ),
    DTF_KW( "yyy",   3, DTF_KW_YYY,    1, 1, 1, 1 ),
    DTF_KW( "yy",    2, DTF_KW_YY,     1, 1, 1, 1 ),
    DTF_KW( "y",     1, DTF_KW_Y,      1, 1, 1, 1 ),

    { NULL, 0, 0, 0, 0, 0, 0, 0 }
};

namespace
{

// Wraps the array because a function cannot return a bare array, and the constexpr builders below
// have to return a whole table.
struct dtfCharIndex
{
    stlInt32 mIndex[256];
};

/* The first row of each first character, -1 where none. */
constexpr dtfCharIndex dtfMakeFirstCharIndex()
{
    // Value-initialised because a constexpr function could not leave a local uninitialised before
    // C++20. The zeros do not serve as "none", since 0 is the row of "A.D.".
    dtfCharIndex    sTable{};
    // Runs in parallel with sRow: position n here is the letter whose rows start at sRow[n]. 'D'
    // is fourth, and the fourth row number is 8, the row of "DAY". A new first letter needs an
    // entry in both.
    const stlChar * sFirst = "ABCDFHIJMPQRSTWYabcdfhijmpqrstwy";
    // Row numbers counted from 0. Adding or removing a keyword moves the start of every letter
    // that comes after it, so those numbers have to change with it.
    const stlInt32  sRow[] = { 0, 5, 7, 8, 15, 22, 25, 30, 31, 37, 40, 41, 45, 48, 50, 52,
                               57, 61, 63, 64, 69, 76, 79, 84, 85, 89, 91, 92, 95, 98, 100, 102 };

    // Sets each byte to "no keyword" first, so that digits, punctuation, unused letters and the
    // NUL are turned away by the lookup without comparing any row.
    for( stlInt32 i = 0; i < 256; i++ )
    {
        sTable.mIndex[i] = -1;
    }
    // Stops at the NUL of sFirst, so the number of letters is not repeated here; sRow must have at
    // least as many entries.
    for( stlInt32 i = 0; sFirst[i] != '\0'; i++ )
    {
        sTable.mIndex[(stlUInt8)sFirst[i]] = sRow[i];
    }
    return sTable;
}

/* 0 for the space and the printable ASCII characters that are neither letters nor digits, except " and &. */
constexpr dtfCharIndex dtfMakeSpecialCharIndex()
{
    dtfCharIndex sTable{};

    for( stlInt32 i = 0; i < 256; i++ )
    {
        // Compares character ranges instead of calling the ctype functions, which are not
        // constexpr and depend on the locale.
        stlBool sIsLetter = ( ( i >= 'A' ) && ( i <= 'Z' ) ) || ( ( i >= 'a' ) && ( i <= 'z' ) );
        stlBool sIsDigit  = ( i >= '0' ) && ( i <= '9' );

        // '-' (45) gives 0, while '7', 'x', the double quote, the ampersand, control characters
        // and bytes above '~' give -1.
        sTable.mIndex[i] = ( ( i >= ' ' ) && ( i <= '~' ) && !sIsLetter && !sIsDigit &&
                             ( i != '"' ) && ( i != '&' ) ) ? 0 : -1;
    }
    return sTable;
}

// Both tables are computed by the compiler, which lets dtfCheckKeywordIndex read the first one in
// a static_assert and lets the exported arrays be filled from constants.
constexpr dtfCharIndex gDtfFirstCharIndex   = dtfMakeFirstCharIndex();
constexpr dtfCharIndex gDtfSpecialCharIndex = dtfMakeSpecialCharIndex();

/* The keyword table and the first-character index must agree. */
constexpr stlBool dtfCheckKeywordIndex()
{
    // Goes by first byte and not by row, so a letter still at -1 is skipped. A keyword with a new
    // first letter is therefore not noticed here until the letter is entered in sFirst.
    for( stlInt32 i = 0; i < 256; i++ )
    {
        stlInt32 sRow = gDtfFirstCharIndex.mIndex[i];
        if( sRow < 0 )
        {
            continue;
        }
        // The row before must begin with another character, or the index points into the middle of
        // a letter's rows and the lookup would miss the earlier ones. With 'D' at 9, for instance,
        // row 8 "DAY" also begins with 'D' and the check fails. Row 0 has no row before it, hence
        // the test for sRow > 0.
        if( ( sRow > 0 ) && ( (stlUInt8)dtfDateTimeFormattingKeyword[sRow - 1].mText[0] == i ) )
        {
            return STL_FALSE;
        }
        // The row itself must begin with the indexed character. This catches a shifted table: with
        // one more 'A' keyword, row 5 would be an 'A' row while the index still gives 5 for 'B'.
        if( (stlUInt8)dtfDateTimeFormattingKeyword[sRow].mText[0] != i )
        {
            return STL_FALSE;
        }
    }
    return STL_TRUE;
}

// Turns a mismatch into a build error; at run time it would only show as keywords that are not
// recognised.
static_assert( dtfCheckKeywordIndex() );

// A wrapper for the same reason as dtfCharIndex: it lets a constexpr function return the array.
struct dtfTwoDigit
{
    stlChar mRows[100][3];
};

// Builds the digit pairs by division: for 42, 42 / 10 gives '4' and 42 % 10 gives '2'. Values
// below 10 get a leading '0', so each row is exactly two digits wide.
constexpr dtfTwoDigit dtfMakeTwoDigit()
{
    dtfTwoDigit sTable{};
    for( stlInt32 i = 0; i < 100; i++ )
    {
        sTable.mRows[i][0] = (stlChar)( '0' + i / 10 );
        sTable.mRows[i][1] = (stlChar)( '0' + i % 10 );
        sTable.mRows[i][2] = '\0';
    }
    return sTable;
}

constexpr dtfTwoDigit gDtfTwoDigit = dtfMakeTwoDigit();

} // namespace

// An array cannot be initialised from another array, so the exported tables list their elements
// one by one. These macros name one element each and are passed as M to the repeating macros
// below.
#define DTF_I( i ) gDtfFirstCharIndex.mIndex[i]
#define DTF_S( i ) gDtfSpecialCharIndex.mIndex[i]
// Writes M for 16 consecutive indexes. The sums are passed without parentheses, which works
// because M puts its argument alone inside square brackets.
#define DTF_16( M, i ) M( i ), M( i + 1 ), M( i + 2 ), M( i + 3 ), M( i + 4 ), M( i + 5 ), M( i + 6 ), \
                       M( i + 7 ), M( i + 8 ), M( i + 9 ), M( i + 10 ), M( i + 11 ), M( i + 12 ),      \
                       M( i + 13 ), M( i + 14 ), M( i + 15 )
// Sixteen blocks of 16, starting at 0, 16 and so on up to 240, cover indexes 0 to 255 once each.
#define DTF_256( M ) DTF_16( M, 0 ), DTF_16( M, 16 ), DTF_16( M, 32 ), DTF_16( M, 48 ), DTF_16( M, 64 ),     \
                     DTF_16( M, 80 ), DTF_16( M, 96 ), DTF_16( M, 112 ), DTF_16( M, 128 ), DTF_16( M, 144 ), \
                     DTF_16( M, 160 ), DTF_16( M, 176 ), DTF_16( M, 192 ), DTF_16( M, 208 ),                 \
                     DTF_16( M, 224 ), DTF_16( M, 240 )

// Each element is a constant expression, so the table is ready before any dynamic initialisation
// and can be used from the constructors of other global objects.
const stlInt32 DTF_DATETIME_FORMAT_INDEX[256] = { DTF_256( DTF_I ) };
const stlInt32 DTF_DATETIME_FORMAT_SPECIAL_CHAR_INDEX[256] = { DTF_256( DTF_S ) };

// One row as a braced list: the two digits and the NUL, which fill the 3 characters of a row.
#define DTF_T( i ) { gDtfTwoDigit.mRows[i][0], gDtfTwoDigit.mRows[i][1], '\0' }
// Ten consecutive rows; ten uses with starts 0 to 90 make up the 100.
#define DTF_10( i ) DTF_T( i ), DTF_T( i + 1 ), DTF_T( i + 2 ), DTF_T( i + 3 ), DTF_T( i + 4 ), \
                    DTF_T( i + 5 ), DTF_T( i + 6 ), DTF_T( i + 7 ), DTF_T( i + 8 ), DTF_T( i + 9 )

// Copied element by element from gDtfTwoDigit, which is local to this file.
const stlChar gDtfTwoDigitString[100][3] =
{
    DTF_10( 0 ), DTF_10( 10 ), DTF_10( 20 ), DTF_10( 30 ), DTF_10( 40 ),
    DTF_10( 50 ), DTF_10( 60 ), DTF_10( 70 ), DTF_10( 80 ), DTF_10( 90 )
};

// Indexed by the number of digits read: "12" is two digits, so 12 * 10000 gives 120000
// microseconds, and six digits are multiplied by 1. The seven values go with precisions 0 to 6.
const stlInt64 dtfFractionalSecondAdjustScale[DTL_FRACTIONAL_SECOND_MAX_PRECISION + 1] =
    { 1000000, 100000, 10000, 1000, 100, 10, 1 };

/*
 * Names, padded to the table's width.
 */
#define DTF_NAME( aPadded, aLength, aValue ) { aPadded, aLength, (stlUInt8)( sizeof( aPadded ) - 1 ), aValue }
// Ends a name table, so that a search can stop at the NULL text without knowing whether it has 12
// or 7 names.
#define DTF_NAME_END { NULL, 0, 0, 0 }

// The second argument of each entry is the length without padding and is written by hand, while
// the padded length comes from sizeof. A changed name needs its count changed too: "SEPTEMBER"
// fills all 9 characters and needs no padding.
const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_UPPER_STR[13] =
{
    DTF_NAME( "JANUARY  ", 7, 1 ), DTF_NAME( "FEBRUARY ", 8, 2 ), DTF_NAME( "MARCH    ", 5, 3 ),
    DTF_NAME( "APRIL    ", 5, 4 ), DTF_NAME( "MAY      ", 3, 5 ), DTF_NAME( "JUNE     ", 4, 6 ),
    DTF_NAME( "JULY     ", 4, 7 ), DTF_NAME( "AUGUST   ", 6, 8 ), DTF_NAME( "SEPTEMBER", 9, 9 ),
    DTF_NAME( "OCTOBER  ", 7, 10 ), DTF_NAME( "NOVEMBER ", 8, 11 ), DTF_NAME( "DECEMBER ", 8, 12 ),
    DTF_NAME_END
};

// Same order, lengths and values as the upper-case table; only the letters differ, so the two can
// be exchanged by keyword. The same holds for the lower-case table.
const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_FIRST_UPPER_STR[13] =
{
    DTF_NAME( "January  ", 7, 1 ), DTF_NAME( "February ", 8, 2 ), DTF_NAME( "March    ", 5, 3 ),
    DTF_NAME( "April    ", 5, 4 ), DTF_NAME( "May      ", 3, 5 ), DTF_NAME( "June     ", 4, 6 ),
    DTF_NAME( "July     ", 4, 7 ), DTF_NAME( "August   ", 6, 8 ), DTF_NAME( "September", 9, 9 ),
    DTF_NAME( "October  ", 7, 10 ), DTF_NAME( "November ", 8, 11 ), DTF_NAME( "December ", 8, 12 ),
    DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_MONTH_LOWER_STR[13] =
{
    DTF_NAME( "january  ", 7, 1 ), DTF_NAME( "february ", 8, 2 ), DTF_NAME( "march    ", 5, 3 ),
    DTF_NAME( "april    ", 5, 4 ), DTF_NAME( "may      ", 3, 5 ), DTF_NAME( "june     ", 4, 6 ),
    DTF_NAME( "july     ", 4, 7 ), DTF_NAME( "august   ", 6, 8 ), DTF_NAME( "september", 9, 9 ),
    DTF_NAME( "october  ", 7, 10 ), DTF_NAME( "november ", 8, 11 ), DTF_NAME( "december ", 8, 12 ),
    DTF_NAME_END
};

// Without padding, since each abbreviation has three letters; both lengths are 3. "MAY" is also
// the full name, so for that month the text does not tell MON from MONTH.
const dtfDateTimeNameString DTF_DATETIME_FMT_MON_UPPER_STR[13] =
{
    DTF_NAME( "JAN", 3, 1 ), DTF_NAME( "FEB", 3, 2 ), DTF_NAME( "MAR", 3, 3 ), DTF_NAME( "APR", 3, 4 ),
    DTF_NAME( "MAY", 3, 5 ), DTF_NAME( "JUN", 3, 6 ), DTF_NAME( "JUL", 3, 7 ), DTF_NAME( "AUG", 3, 8 ),
    DTF_NAME( "SEP", 3, 9 ), DTF_NAME( "OCT", 3, 10 ), DTF_NAME( "NOV", 3, 11 ), DTF_NAME( "DEC", 3, 12 ),
    DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_MON_FIRST_UPPER_STR[13] =
{
    DTF_NAME( "Jan", 3, 1 ), DTF_NAME( "Feb", 3, 2 ), DTF_NAME( "Mar", 3, 3 ), DTF_NAME( "Apr", 3, 4 ),
    DTF_NAME( "May", 3, 5 ), DTF_NAME( "Jun", 3, 6 ), DTF_NAME( "Jul", 3, 7 ), DTF_NAME( "Aug", 3, 8 ),
    DTF_NAME( "Sep", 3, 9 ), DTF_NAME( "Oct", 3, 10 ), DTF_NAME( "Nov", 3, 11 ), DTF_NAME( "Dec", 3, 12 ),
    DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_MON_LOWER_STR[13] =
{
    DTF_NAME( "jan", 3, 1 ), DTF_NAME( "feb", 3, 2 ), DTF_NAME( "mar", 3, 3 ), DTF_NAME( "apr", 3, 4 ),
    DTF_NAME( "may", 3, 5 ), DTF_NAME( "jun", 3, 6 ), DTF_NAME( "jul", 3, 7 ), DTF_NAME( "aug", 3, 8 ),
    DTF_NAME( "sep", 3, 9 ), DTF_NAME( "oct", 3, 10 ), DTF_NAME( "nov", 3, 11 ), DTF_NAME( "dec", 3, 12 ),
    DTF_NAME_END
};

// Short numerals begin longer ones: comparing only mStrLen characters against "VIII" succeeds for
// V, VI, VII and VIII alike. The rows are in month order, not longest first, so the first match in
// table order is not necessarily the whole numeral.
const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_UPPER_STR[13] =
{
    DTF_NAME( "I   ", 1, 1 ), DTF_NAME( "II  ", 2, 2 ), DTF_NAME( "III ", 3, 3 ), DTF_NAME( "IV  ", 2, 4 ),
    DTF_NAME( "V   ", 1, 5 ), DTF_NAME( "VI  ", 2, 6 ), DTF_NAME( "VII ", 3, 7 ), DTF_NAME( "VIII", 4, 8 ),
    DTF_NAME( "IX  ", 2, 9 ), DTF_NAME( "X   ", 1, 10 ), DTF_NAME( "XI  ", 2, 11 ), DTF_NAME( "XII ", 3, 12 ),
    DTF_NAME_END
};

// Only the first letter is upper case, so the one-letter numerals I, V and X are the same as in
// the upper-case table.
const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_FIRST_UPPER_STR[13] =
{
    DTF_NAME( "I   ", 1, 1 ), DTF_NAME( "Ii  ", 2, 2 ), DTF_NAME( "Iii ", 3, 3 ), DTF_NAME( "Iv  ", 2, 4 ),
    DTF_NAME( "V   ", 1, 5 ), DTF_NAME( "Vi  ", 2, 6 ), DTF_NAME( "Vii ", 3, 7 ), DTF_NAME( "Viii", 4, 8 ),
    DTF_NAME( "Ix  ", 2, 9 ), DTF_NAME( "X   ", 1, 10 ), DTF_NAME( "Xi  ", 2, 11 ), DTF_NAME( "Xii ", 3, 12 ),
    DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_RM_MONTH_LOWER_STR[13] =
{
    DTF_NAME( "i   ", 1, 1 ), DTF_NAME( "ii  ", 2, 2 ), DTF_NAME( "iii ", 3, 3 ), DTF_NAME( "iv  ", 2, 4 ),
    DTF_NAME( "v   ", 1, 5 ), DTF_NAME( "vi  ", 2, 6 ), DTF_NAME( "vii ", 3, 7 ), DTF_NAME( "viii", 4, 8 ),
    DTF_NAME( "ix  ", 2, 9 ), DTF_NAME( "x   ", 1, 10 ), DTF_NAME( "xi  ", 2, 11 ), DTF_NAME( "xii ", 3, 12 ),
    DTF_NAME_END
};

// Values start at 0 for Sunday, so index and value agree here. The keyword D is a digit and does
// not use these names.
const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_UPPER_STR[8] =
{
    DTF_NAME( "SUNDAY   ", 6, 0 ), DTF_NAME( "MONDAY   ", 6, 1 ), DTF_NAME( "TUESDAY  ", 7, 2 ),
    DTF_NAME( "WEDNESDAY", 9, 3 ), DTF_NAME( "THURSDAY ", 8, 4 ), DTF_NAME( "FRIDAY   ", 6, 5 ),
    DTF_NAME( "SATURDAY ", 8, 6 ), DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_FIRST_UPPER_STR[8] =
{
    DTF_NAME( "Sunday   ", 6, 0 ), DTF_NAME( "Monday   ", 6, 1 ), DTF_NAME( "Tuesday  ", 7, 2 ),
    DTF_NAME( "Wednesday", 9, 3 ), DTF_NAME( "Thursday ", 8, 4 ), DTF_NAME( "Friday   ", 6, 5 ),
    DTF_NAME( "Saturday ", 8, 6 ), DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_DAY_LOWER_STR[8] =
{
    DTF_NAME( "sunday   ", 6, 0 ), DTF_NAME( "monday   ", 6, 1 ), DTF_NAME( "tuesday  ", 7, 2 ),
    DTF_NAME( "wednesday", 9, 3 ), DTF_NAME( "thursday ", 8, 4 ), DTF_NAME( "friday   ", 6, 5 ),
    DTF_NAME( "saturday ", 8, 6 ), DTF_NAME_END
};

// "MON" is Monday here and also the text of a month keyword. The two do not meet: keywords are
// looked up in format models, these names in dates.
const dtfDateTimeNameString DTF_DATETIME_FMT_DY_UPPER_STR[8] =
{
    DTF_NAME( "SUN", 3, 0 ), DTF_NAME( "MON", 3, 1 ), DTF_NAME( "TUE", 3, 2 ), DTF_NAME( "WED", 3, 3 ),
    DTF_NAME( "THU", 3, 4 ), DTF_NAME( "FRI", 3, 5 ), DTF_NAME( "SAT", 3, 6 ), DTF_NAME_END
};

const dtfDateTimeNameString DTF_DATETIME_FMT_DY_FIRST_UPPER_STR[8] =
{
    DTF_NAME( "Sun", 3, 0 ), DTF_NAME( "Mon", 3, 1 ), DTF_NAME( "Tue", 3, 2 ), DTF_NAME( "Wed", 3, 3 ),
    DTF_NAME( "Thu", 3, 4 ), DTF_NAME( "Fri", 3, 5 ), DTF_NAME( "Sat", 3, 6 ), DTF_NAME_END
};

// Days again run from 0 for Sunday, with the same lengths and values as the other two abbreviation
// tables.
const dtfDateTimeNameString DTF_DATETIME_FMT_DY_LOWER_STR[8] =
{
    DTF_NAME( "sun", 3, 0 ), DTF_NAME( "mon", 3, 1 ), DTF_NAME( "tue", 3, 2 ), DTF_NAME( "wed", 3, 3 ),
    DTF_NAME( "thu", 3, 4 ), DTF_NAME( "fri", 3, 5 ), DTF_NAME( "sat", 3, 6 ), DTF_NAME_END
};

/*
 * The first letter's case picks the upper- or lower-case rows, the second
 * letter's case picks AM/DAY/DY/MONTH/MON/PM/RM over their capitalised
 * twins.  aText is NUL-terminated, so comparing never reads past it.
 */
const dtfDateTimeKeyword * dtfGetDateTimeFormatKeyWord( const stlChar * aText )
{
    // The cast comes before the lookup because plain char may be signed, and a byte above 127
    // would then give a negative index.
    stlUInt8                   sFirst = (stlUInt8)aText[0];
    stlInt32                   sRow   = DTF_DATETIME_FORMAT_INDEX[sFirst];
    const dtfDateTimeKeyword * sKeyword;
    stlInt32                   i;

    // Also the way out for empty text, as the NUL has no rows.
    if( sRow < 0 )
    {
        return NULL;
    }

    // Returns the first row that fits, so the row order decides between overlapping keywords.
    // "DDDD" yields DDD and leaves one D, and "FF7" fails FF1 to FF6, then yields FF and leaves
    // the 7.
    for( ; dtfDateTimeFormattingKeyword[sRow].mText != NULL; sRow++ )
    {
        sKeyword = &dtfDateTimeFormattingKeyword[sRow];
        // Rows of one first character are consecutive, so another character means there are no
        // candidates left. The comparison is case-sensitive, which keeps a search that started at
        // 'D' out of the 'd' rows.
        if( (stlUInt8)sKeyword->mText[0] != sFirst )
        {
            break;
        }

        // Starts at 1 because the first character has just been compared. From here case is
        // ignored, so "Yyyy" finds YYYY and "dD" finds dd.
        for( i = 1; i < sKeyword->mLength; i++ )
        {
            // The NUL test comes first and stops the scan at the end of a short text: "MO" against
            // "MONTH" leaves at i = 2.
            if( ( aText[i] == '\0' ) || ( stlToupper( (stlUInt8)aText[i] ) != stlToupper( (stlUInt8)sKeyword->mText[i] ) ) )
            {
                break;
            }
        }
        // The inner loop ended early, so this row does not fit and the next, possibly shorter, one
        // is tried.
        if( i < sKeyword->mLength )
        {
            continue;
        }

        // Only these upper-case rows have a capitalised twin that fits the same text when case is
        // ignored. Lower-case rows are not listed, so "aM" is accepted as am, and "A.m." as A.M.,
        // which has no capitalised row.
        switch( sKeyword->mId )
        {
            case DTF_KW_AM:
            case DTF_KW_DAY:
            case DTF_KW_DY:
            case DTF_KW_MONTH:
            case DTF_KW_MON:
            case DTF_KW_PM:
            case DTF_KW_RM:
                // "Mon" fits the MON row, but 'o' is not 'O', so the row is passed over and Mon,
                // directly after it, is returned. Letters after the second do not count: "MONth"
                // is MONTH and "DaY" is Day.
                if( aText[1] != sKeyword->mText[1] )
                {
                    // Continues the for loop, not the switch, and so moves to the next row; the
                    // break below only leaves the switch and accepts this one.
                    continue;
                }
                break;
            default:
                break;
        }
        return sKeyword;
    }

    // Reached when the first character has rows but none fits, as for "Tx", where TZH and TZM fail
    // and the next row begins with 'W'.
    return NULL;
}
