/*
 * dtlCharacterTest.cpp: CHARACTER, CHARACTER VARYING and CHARACTER LONG
 * VARYING values, binary values and their hexadecimal text.
 */
#include <cmath>
#include <cstring>
#include <dtd.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Macros ignore the namespace around them, so these short names hold to the end of the file. They
// keep the table rows narrow.
#define NA DTL_NOT_APPLICABLE
#define CHARS DTL_STRING_LENGTH_UNIT_CHARACTERS
#define OCTETS DTL_STRING_LENGTH_UNIT_OCTETS

// One character but two octets, which is what makes the same text come out differently under CHARS
// and OCTETS.
const char E_ACUTE[] = "\xC3\xA9";         /* two bytes in UTF-8 */

/* A value over a guarded buffer: bytes past the value's room stay '#'. */
struct Value
{
    stlChar      mBuffer[64];
    dtlDataValue mValue;

    // The value points into the object's own array, so a Value must not be copied: the copy would
    // still write to the first one's buffer. aSize has to stay below 64 for a guard byte to
    // remain.
    Value( dtlDataType aType, stlInt32 aSize )
    {
        memset( mBuffer, '#', sizeof( mBuffer ) );
        mValue = { aType, aSize, 0, mBuffer };
    }
    // Reads the member array, not mValue.mValue, so it suits setters that keep the buffer they
    // were given. The length comes from the value, so no ending NUL is relied on.
    std::string Text() const { return std::string( mBuffer, mValue.mLength ); }
};

struct SetCase
{
    const char        * mWhat;
    dtlDataType         mType;
    std::string         mText;
    stlInt64            mPrecision;
    dtlStringLengthUnit mUnit;
    // Used both as the size of the value's buffer and as the room told to the setter; the byte at
    // this index is the guard checked afterwards.
    stlInt64            mAvailable;
    stlInt32            mCode;       /* 0: stored */
    std::string         mStored;
};

// Under CHARS the two characters of a and E_ACUTE get three blanks, 6 bytes in all; under OCTETS
// their three bytes get two, 5 in all. Text over an octet limit gives 12002 and over a character
// limit 12003. For CHAR the padding counts against the room, so ab padded to 5 does not fit 4
// bytes. Hexadecimal text may hold blanks but needs an even number of digits, and BINARY is filled
// up with zero bytes.
const SetCase SET_CASES[] =
{
    { "CHAR(5) chars from ab", DTL_TYPE_CHAR, "ab", 5, CHARS, 20, 0, "ab   " },
    { "CHAR(5) chars from a and a two-byte character", DTL_TYPE_CHAR, std::string( "a" ) + E_ACUTE, 5, CHARS, 20, 0,
      std::string( "a" ) + E_ACUTE + "   " },
    { "CHAR(5) octets pads to bytes", DTL_TYPE_CHAR, std::string( "a" ) + E_ACUTE, 5, OCTETS, 20, 0,
      std::string( "a" ) + E_ACUTE + "  " },
    { "CHAR(2) octets from abc", DTL_TYPE_CHAR, "abc", 2, OCTETS, 20, 12002, "" },
    { "CHAR(2) chars from abc", DTL_TYPE_CHAR, "abc", 2, CHARS, 20, 12003, "" },
    { "CHAR(5) padding beyond the room", DTL_TYPE_CHAR, "ab", 5, CHARS, 4, 12003, "" },
    { "VARCHAR(3) chars from three two-byte characters", DTL_TYPE_VARCHAR,
      std::string( E_ACUTE ) + E_ACUTE + E_ACUTE, 3, CHARS, 12, 0, std::string( E_ACUTE ) + E_ACUTE + E_ACUTE },
    { "VARCHAR(3) chars from four", DTL_TYPE_VARCHAR,
      std::string( E_ACUTE ) + E_ACUTE + E_ACUTE + E_ACUTE, 3, CHARS, 12, 12003, "" },
    { "VARCHAR(3) octets from two two-byte characters", DTL_TYPE_VARCHAR,
      std::string( E_ACUTE ) + E_ACUTE, 3, OCTETS, 12, 12002, "" },
    { "VARCHAR text beyond the room", DTL_TYPE_VARCHAR, "abcdef", 10, OCTETS, 5, 12002, "" },
    { "VARCHAR with a bad lead byte counted in characters", DTL_TYPE_VARCHAR, "ab\x80zz", 3, CHARS, 12, 12121, "" },
    { "VARCHAR(0 unit) longer than the precision", DTL_TYPE_VARCHAR, "abcd", 3, 0, 12, 12183, "" },
    { "BINARY VARYING(4) from 0a 1B", DTL_TYPE_VARBINARY, "0a 1B", 4, 0, 4, 0, "\x0A\x1B" },
    { "BINARY VARYING blanks between digits", DTL_TYPE_VARBINARY, " 0\ta\n1\rB\v", 4, 0, 4, 0, "\x0A\x1B" },
    { "BINARY VARYING odd digits", DTL_TYPE_VARBINARY, "ABC", 4, 0, 4, 12011, "" },
    { "BINARY VARYING non-hex", DTL_TYPE_VARBINARY, "zz", 4, 0, 4, 12011, "" },
    { "BINARY VARYING longer than the precision", DTL_TYPE_VARBINARY, "0102030405", 4, 0, 8, 12002, "" },
    { "BINARY VARYING longer than the room", DTL_TYPE_VARBINARY, "0102030405", 8, 0, 4, 12002, "" },
    { "BINARY VARYING empty", DTL_TYPE_VARBINARY, "", 4, 0, 4, 0, "" },
    { "BINARY(4) from 0A", DTL_TYPE_BINARY, "0A", 4, 0, 4, 0, std::string( "\x0A\0\0\0", 4 ) },
    { "BINARY(4) padding beyond the room", DTL_TYPE_BINARY, "0A", 4, 0, 3, 12002, "" },
};

TEST( CharacterValueTest, TextIsStoredPaddedOrRefusedByUnit )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;

    for( const SetCase & sCase : SET_CASES )
    {
        Value   sValue( sCase.mType, (stlInt32)sCase.mAvailable );
        // Starts true so that a setter which leaves the flag alone is noticed.
        stlBool sWithInfo = STL_TRUE;
        Errors  sErrors;

        SCOPED_TRACE( sCase.mWhat );
        // The source's vector and session come before those of the value. Here both ends are the
        // same, so the text is stored in the set it arrives in.
        stlStatus sStatus = dtlSetValueFromString( sCase.mType, sCase.mText.data(), sCase.mText.size(),
                                                   sCase.mPrecision, NA, sCase.mUnit, 0, sCase.mAvailable,
                                                   &sValue.mValue, &sWithInfo, &sVector, &sSession, &sVector,
                                                   &sSession, &sErrors );
        if( sCase.mCode == 0 )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sValue.Text(), sCase.mStored );
            EXPECT_FALSE( sWithInfo );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sErrors.Message();
            // A refused text leaves a length of 0, so the value reads as empty and not as half
            // stored.
            EXPECT_EQ( sValue.mValue.mLength, 0 );
        }
        EXPECT_EQ( sValue.mBuffer[sCase.mAvailable], '#' ) << "wrote past the room";
    }
}

TEST( CharacterValueTest, NumbersBecomeTheirTextThenPaddedOrRefused )
{
    struct Case { const char * mWhat; dtlDataType mType; bool mReal; stlInt64 mInteger; stlFloat64 mDouble;
                  stlInt64 mPrecision; stlInt64 mAvailable; stlInt32 mCode; const char * mStored; };
    // Doubles become text with 15 significant digits. A decimal exponent below -4 or from 15 up
    // gives the E form: 1e-5 is 1E-05, while 1e14 is written out. The longest text,
    // -1.23456789012346E-300, has 22 characters. LONG VARCHAR is not held to the precision, so 20
    // characters are stored under a precision of 1. CHAR checks its room against the padded
    // length: 10 does not fit 9, though -123 alone would.
    const Case sCases[] =
    {
        { "VARCHAR(10) from -123", DTL_TYPE_VARCHAR, false, -123, 0, 10, 10, 0, "-123" },
        { "CHAR(10) from -123", DTL_TYPE_CHAR, false, -123, 0, 10, 10, 0, "-123      " },
        { "CHAR(10) needs the whole precision as room", DTL_TYPE_CHAR, false, -123, 0, 10, 9, 12002, NULL },
        { "VARCHAR(3) from -123", DTL_TYPE_VARCHAR, false, -123, 0, 3, 10, 12002, NULL },
        { "LONG VARCHAR from INT64_MIN", DTL_TYPE_LONGVARCHAR, false, STL_INT64_MIN, 0, 1, 40, 0, "-9223372036854775808" },
        { "VARCHAR(30) from 0.1", DTL_TYPE_VARCHAR, true, 0, 0.1, 30, 30, 0, "0.1" },
        { "VARCHAR(30) from 1e20", DTL_TYPE_VARCHAR, true, 0, 1e20, 30, 30, 0, "1E+20" },
        { "VARCHAR(30) from a large negative", DTL_TYPE_VARCHAR, true, 0, -123456789012345678.0, 30, 30, 0,
          "-1.23456789012346E+17" },
        { "VARCHAR(3) from 1234.5", DTL_TYPE_VARCHAR, true, 0, 1234.5, 3, 30, 12002, NULL },
        { "CHAR(6) from 2.5", DTL_TYPE_CHAR, true, 0, 2.5, 6, 6, 0, "2.5   " },
        { "LONG VARCHAR from 1e-300", DTL_TYPE_LONGVARCHAR, true, 0, 1e-300, 1, 40, 0, "1E-300" },
        { "VARCHAR(30) from 1e-5", DTL_TYPE_VARCHAR, true, 0, 1e-5, 30, 30, 0, "1E-05" },
        { "VARCHAR(30) from 0.0001", DTL_TYPE_VARCHAR, true, 0, 0.0001, 30, 30, 0, "0.0001" },
        { "VARCHAR(30) from 1e14", DTL_TYPE_VARCHAR, true, 0, 1e14, 30, 30, 0, "100000000000000" },
        { "VARCHAR(30) from the longest text", DTL_TYPE_VARCHAR, true, 0, -1.2345678901234567e-300, 30, 30, 0,
          "-1.23456789012346E-300" },
    };

    for( const Case & sCase : sCases )
    {
        // The buffer is 40 bytes in every case, so the limits under test are the precision and the
        // room given to the call.
        Value   sValue( sCase.mType, 40 );
        stlBool sWithInfo = STL_TRUE;
        Errors  sErrors;

        SCOPED_TRACE( sCase.mWhat );
        stlStatus sStatus = sCase.mReal ?
            dtlSetValueFromReal( sCase.mType, sCase.mDouble, sCase.mPrecision, NA, OCTETS, 0, sCase.mAvailable,
                                 &sValue.mValue, &sWithInfo, NULL, NULL, &sErrors ) :
            dtlSetValueFromInteger( sCase.mType, sCase.mInteger, sCase.mPrecision, NA, OCTETS, 0, sCase.mAvailable,
                                    &sValue.mValue, &sWithInfo, NULL, NULL, &sErrors );
        if( sCase.mStored != NULL )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sValue.Text(), sCase.mStored );
            EXPECT_FALSE( sWithInfo );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
            // The fit has to be settled before the first byte is copied; a number refused halfway
            // through would show here.
            EXPECT_EQ( sValue.mBuffer[0], '#' ) << "nothing is written on failure";
        }
    }

    /* the unpadded CHARACTER forms behave as CHARACTER VARYING */
    Value   sValue( DTL_TYPE_CHAR, 40 );
    stlBool sWithInfo;
    Errors  sErrors;
    // The text is 2 bytes long under a precision of 10, where the padding form would store 10.
    ASSERT_EQ( dtlCharSetValueFromIntegerWithoutPaddNull( 42, 10, NA, OCTETS, 0, 40, &sValue.mValue, &sWithInfo,
                                                          NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "42" );
    ASSERT_EQ( dtlCharSetValueFromRealWithoutPaddNull( 0.25, 10, 3, OCTETS, 5, 40, &sValue.mValue, &sWithInfo,
                                                       NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "0.25" );
}

TEST( CharacterValueTest, TextInAnotherSetIsConverted )
{
    dtlFuncVector sVector = MakeVector();
    Session       sAscii;
    // Keeps the set a Session starts with; this test relies on that being UTF-8.
    Session       sUtf8;
    Value         sValue( DTL_TYPE_VARCHAR, 40 );
    stlBool       sWithInfo;
    Errors        sErrors;
    // Split before b, since b is a hexadecimal digit and would be taken into the escape.
    const char    sText[] = "a\xC3\xA9" "b";

    sAscii.mCharacterSet = DTL_SQL_ASCII;
    // From UTF-8 to SQL_ASCII the character cannot be kept and becomes one question mark, not one
    // per byte.
    ASSERT_EQ( dtlVarcharSetValueFromString( sText, 4, 10, NA, CHARS, 0, 40, &sValue.mValue, &sWithInfo,
                                             &sVector, &sUtf8, &sVector, &sAscii, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "a?b" );

    // With the sets swapped, the two bytes of the character are two separate bytes above ASCII,
    // and each gives a question mark: 4 characters in all.
    ASSERT_EQ( dtlVarcharSetValueFromString( sText, 4, 10, NA, CHARS, 0, 40, &sValue.mValue, &sWithInfo,
                                             &sVector, &sAscii, &sVector, &sUtf8, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "a??b" );

    /* the converted text must fit the room as a whole */
    EXPECT_EQ( dtlVarcharSetValueFromString( sText, 4, 10, NA, CHARS, 0, 3, &sValue.mValue, &sWithInfo,
                                             &sVector, &sAscii, &sVector, &sUtf8, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12003 );
}

TEST( CharacterValueTest, WideTextBecomesTheValuesSet )
{
    dtlFuncVector   sVector = MakeVector();
    Session         sUtf8;
    Value           sValue( DTL_TYPE_VARCHAR, 40 );
    stlBool         sWithInfo;
    Errors          sErrors;
    // D83D DE00 is one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the same as the last
    // UTF-32 unit below.
    const stlUInt16 sUtf16[] = { 'a', 0x00E9, 0xD83D, 0xDE00 };
    const stlUInt32 sUtf32[] = { 'a', 0x00E9, 0x1F600 };
    // A low surrogate with no high one before it, so the text is not well formed.
    const stlUInt16 sLone[] = { 'a', 0xDE00 };

    // Sizes of wide text are given in bytes, so the four UTF-16 units are passed as 8.
    ASSERT_EQ( dtlVarcharSetValueFromWCharString( DTL_UNICODE_UTF16, sUtf16, sizeof( sUtf16 ), 10, NA, CHARS, 0, 40,
                                                  &sValue.mValue, &sWithInfo, &sVector, &sUtf8, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "a\xC3\xA9\xF0\x9F\x98\x80" );

    // A precision of 3 is just enough: the 7 bytes stored are 3 characters. With 2 the same text
    // is refused.
    ASSERT_EQ( dtlVarcharSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32, sizeof( sUtf32 ), 3, NA, CHARS, 0, 40,
                                                  &sValue.mValue, &sWithInfo, &sVector, &sUtf8, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sValue.Text(), "a\xC3\xA9\xF0\x9F\x98\x80" );

    EXPECT_EQ( dtlVarcharSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32, sizeof( sUtf32 ), 2, NA, CHARS, 0, 40,
                                                  &sValue.mValue, &sWithInfo, &sVector, &sUtf8, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12003 );

    EXPECT_EQ( dtlVarcharSetValueFromWCharString( DTL_UNICODE_UTF16, sLone, sizeof( sLone ), 10, NA, CHARS, 0, 40,
                                                  &sValue.mValue, &sWithInfo, &sVector, &sUtf8, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );

    EXPECT_EQ( dtlCharSetValueFromWCharStringWithoutPaddNull( DTL_UNICODE_UTF16, sUtf16, 3, 10, NA, CHARS, 0, 40,
                                                              &sValue.mValue, &sWithInfo, &sVector, &sUtf8,
                                                              &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 ) << "a partial unit is not whole text";
}

// Follows one value through two calls. The first outgrows the 8192 bytes on the stack and gets a
// larger buffer through the session; the second starts from that buffer and outgrows it too. The
// setter updates mValue, mBufferSize and mLength, so the buffer has to be read through the value
// after each call.
TEST( LongVarcharValueTest, BufferGrowsThroughTheVectorBeforeTheTextIsStored )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;
    std::string   sText( 9000, 'x' );
    stlChar       sInitial[8192];
    dtlDataValue  sValue = { DTL_TYPE_LONGVARCHAR, 8192, 0, sInitial };
    stlBool       sWithInfo = STL_TRUE;
    Errors        sErrors;

    ASSERT_EQ( dtlLongvarcharSetValueFromString( sText.data(), sText.size(), 104857600, NA, OCTETS, 0, 8192, &sValue,
                                                 &sWithInfo, &sVector, &sSession, &sVector, &sSession, &sErrors ),
               STL_SUCCESS ) << sErrors.Message();
    EXPECT_EQ( sSession.mReallocCount, 1 );
    // The request is 18004 bytes for a text of 9000, and the value takes that as its new buffer
    // size.
    EXPECT_EQ( sSession.mLastRequest, 4 * 4501 );
    EXPECT_EQ( sValue.mBufferSize, 18004 );
    EXPECT_EQ( sValue.mLength, 9000 );
    // A pointer kept from before the call would still lead to the stack array, not to the stored
    // text.
    EXPECT_NE( sValue.mValue, (void *)sInitial );
    EXPECT_EQ( memcmp( sValue.mValue, sText.data(), 9000 ), 0 );
    EXPECT_FALSE( sWithInfo );

    /* UTF-16 into UTF-8 asks for twice the bytes */
    std::vector<stlUInt16> sWide( 5000, 0x00E9 );
    // The room passed is the size the first call left, 18004. 5000 units are 10000 bytes, so 20000
    // are asked for, while the text takes 5000 * 2 = 10000. The precision of 1 has no effect.
    ASSERT_EQ( dtlLongvarcharSetValueFromWCharString( DTL_UNICODE_UTF16, sWide.data(), 10000, 1, NA, OCTETS, 0,
                                                      sValue.mBufferSize, &sValue, &sWithInfo, &sVector, &sSession,
                                                      &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sSession.mLastRequest, 20000 );
    EXPECT_EQ( sValue.mLength, 10000 );

}

/* The built-in vector grows nothing: the setter stays inside the buffer it has. */
TEST( LongVarcharValueTest, BuiltInVectorNeverLeadsPastTheBuffer )
{
    // 16 bytes with only 8 declared, so the second half is there to catch a write past the end.
    stlChar      sBuffer[16];
    dtlDataValue sValue = { DTL_TYPE_LONGVARCHAR, 8, 0, sBuffer };
    stlBool      sWithInfo;
    Errors       sErrors;

    dtlSetNoNLSVector();
    memset( sBuffer, '#', sizeof( sBuffer ) );
    // 10 bytes into 8: no larger buffer can be had, so the text is refused instead of being stored
    // in part.
    EXPECT_EQ( dtlLongvarcharSetValueFromString( "0123456789", 10, 1, NA, OCTETS, 0, 8, &sValue, &sWithInfo,
                                                 &gDtlNoNLSVector, NULL, &gDtlNoNLSVector, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
    EXPECT_EQ( sBuffer[8], '#' );
    // The size must not claim growth that did not happen, or a later call would write past the
    // declared buffer.
    EXPECT_EQ( sValue.mBufferSize, 8 );

    // The failed call leaves the value fit for use: a text that fits is stored in the same buffer.
    ASSERT_EQ( dtlLongvarcharSetValueFromString( "0", 1, 1, NA, OCTETS, 0, 8, &sValue, &sWithInfo,
                                                 &gDtlNoNLSVector, NULL, &gDtlNoNLSVector, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sValue.mLength, 1 );
}

struct CutCase
{
    const char      * mWhat;
    dtlCharacterSetID mSet;
    std::string       mText;
    stlInt64          mAvailable;
    stlInt64          mKept;
};

// The kept length is the largest whole number of characters within the room: three two-byte
// characters in 5 bytes keep 4. The UHC row a B0 B0 B0 A1 with room 4 shows why the byte at the
// cut cannot decide alone: the last B0 is a lead byte, but the same B0 just before it is a trail
// byte. Walking from the front, characters end after 1, 3 and 5 bytes, so 3 stay.
const CutCase CUT_CASES[] =
{
    { "whole value fits", DTL_UTF8, "abc", 3, 3 },
    { "UTF-8 cut inside the second character", DTL_UTF8, "\xC3\xA9\xC3\xA9\xC3\xA9", 5, 4 },
    { "UTF-8 cut after a whole character", DTL_UTF8, "\xC3\xA9\xC3\xA9\xC3\xA9", 4, 4 },
    { "UTF-8 cut inside the only character", DTL_UTF8, "\xE4\xB8\xAD", 2, 0 },
    { "UTF-8 four-byte character", DTL_UTF8, "a\xF0\x9F\x98\x80", 4, 1 },
    { "ASCII cuts anywhere", DTL_SQL_ASCII, "abcdef", 4, 4 },
    { "UHC pairs", DTL_UHC, "\xB0\xA1\xB3\xAA", 3, 2 },
    { "UHC trail byte that looks like a lead", DTL_UHC, "a\xB0\xB0\xB0\xA1", 4, 3 },
    { "GB18030 four-byte character", DTL_GB18030, "a\x81\x30\x81\x30" "b", 4, 1 },
    { "GB18030 after the four-byte character", DTL_GB18030, "a\x81\x30\x81\x30" "b", 5, 5 },
};

TEST( CharacterValueTest, AvailableSizeCutsAtACharacterBoundary )
{
    dtlFuncVector sVector = MakeVector();

    for( const CutCase & sCase : CUT_CASES )
    {
        // A new session per case, since the set belongs to the session and differs between the
        // rows.
        Session      sSession;
        stlChar      sSource[32];
        dtlDataValue sValue = { DTL_TYPE_VARCHAR, 32, (stlInt64)sCase.mText.size(), sSource };
        stlChar      sBuffer[32];
        stlInt64     sLength = -1;
        Errors       sErrors;

        SCOPED_TRACE( sCase.mWhat );
        sSession.mCharacterSet = sCase.mSet;
        memcpy( sSource, sCase.mText.data(), sCase.mText.size() );
        memset( sBuffer, '#', sizeof( sBuffer ) );
        // Shortening counts as success here and leaves no error behind, whereas
        // dtlToStringDataValue refuses a buffer that is too small.
        ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, 10, NA, sCase.mAvailable, sBuffer, &sLength,
                                                         &sVector, &sSession, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( sLength, sCase.mKept );
        EXPECT_EQ( std::string( sBuffer, sLength ), sCase.mText.substr( 0, sCase.mKept ) );
        EXPECT_EQ( sBuffer[sCase.mAvailable], '#' );
        EXPECT_EQ( sErrors.Depth(), 0 );
    }
}

TEST( CharacterValueTest, WholeTextOutputRefusesASmallerBuffer )
{
    stlChar      sSource[] = "hello";
    dtlDataValue sValue = { DTL_TYPE_CHAR, 5, 5, sSource };
    stlChar      sBuffer[8];
    stlInt64     sLength;
    Errors       sErrors;

    // Room for exactly 5 bytes is enough; no place for an ending NUL has to be added.
    ASSERT_EQ( dtlToStringDataValue( &sValue, 5, NA, 5, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sBuffer, sLength ), "hello" );
    EXPECT_EQ( dtlToStringDataValue( &sValue, 5, NA, 4, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

TEST( CharacterValueTest, BufferSizesForTextFollowTheUnit )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;
    stlInt64      sSize = 0;
    Errors        sErrors;
    std::string   sText = std::string( "a" ) + E_ACUTE;

    ASSERT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_CHAR, 5, NA, CHARS, sText.data(), sText.size(), &sSize,
                                                    &sVector, &sSession, &sErrors ), STL_SUCCESS );
    // CHAR needs its padding: 3 bytes of text and 5 - 2 = 3 blanks. The VARCHAR below needs the 3
    // bytes only.
    EXPECT_EQ( sSize, 6 );
    ASSERT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_VARCHAR, 5, NA, CHARS, sText.data(), sText.size(),
                                                    &sSize, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sSize, 3 );
    EXPECT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_VARCHAR, 2, NA, OCTETS, sText.data(), sText.size(),
                                                    &sSize, &sVector, &sSession, &sErrors ), STL_FAILURE );
    // The size function checks the precision as well, 3 octets against 2, so a text that is too
    // long is found before a buffer exists.
    EXPECT_EQ( sErrors.Code(), 12002 );
    ASSERT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_BINARY, 8, NA, 0, "0a0b", 4, &sSize,
                                                    &sVector, &sSession, &sErrors ), STL_SUCCESS );
    // BINARY reserves its full precision, VARBINARY only the 2 bytes that 4 digits give.
    EXPECT_EQ( sSize, 8 );
    ASSERT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_VARBINARY, 8, NA, 0, "0a0b", 4, &sSize,
                                                    &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sSize, 2 );
    EXPECT_EQ( dtlGetDataValueBufferSizeFromString( DTL_TYPE_LONGVARBINARY, 8, NA, 0, "0a0", 3, &sSize,
                                                    &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12011 );
}

/*
 * Binary values as hexadecimal text
 */
TEST( BinaryValueTest, HexTextIsUpperCaseWholeOrWholeBytesThatFit )
{
    stlInt8      sBytes[] = { 0x0A, (stlInt8)0xFF };
    dtlDataValue sValue = { DTL_TYPE_VARBINARY, 2, 2, sBytes };
    stlChar      sBuffer[16];
    stlInt64     sLength;
    Errors       sErrors;

    for( dtlDataType sType : { DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY } )
    {
        sValue.mType = sType;
        memset( sBuffer, '#', sizeof( sBuffer ) );
        ASSERT_EQ( dtlToStringDataValue( &sValue, 2, NA, 4, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( std::string( sBuffer, sLength ), "0AFF" );
        EXPECT_EQ( dtlToStringDataValue( &sValue, 2, NA, 3, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
        EXPECT_EQ( sErrors.Code(), 12002 );
        memset( sBuffer, '#', sizeof( sBuffer ) );
        // Room for 3 holds one byte as two digits; the third place stays untouched, since half a
        // byte is not written.
        ASSERT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, 2, NA, 3, sBuffer, &sLength, NULL, NULL, &sErrors ),
                   STL_SUCCESS );
        EXPECT_EQ( std::string( sBuffer, sLength ), "0A" );
        EXPECT_EQ( sBuffer[2], '#' );
    }

    stlUInt16 sWide[4];
    ASSERT_EQ( dtlGetWCharStringFromBinaryString( DTL_UNICODE_UTF16, sBytes, 2, 8, sWide, &sLength, &sErrors ),
               STL_SUCCESS );
    // The length of wide text counts bytes: 4 digits of 2 bytes are 8. In UTF-32 the same digits
    // need 16, one more than the 15 given below.
    EXPECT_EQ( sLength, 8 );
    EXPECT_EQ( sWide[0], '0' );
    EXPECT_EQ( sWide[1], 'A' );
    EXPECT_EQ( sWide[3], 'F' );
    EXPECT_EQ( dtlGetWCharStringFromBinaryString( DTL_UNICODE_UTF32, sBytes, 2, 15, sWide, &sLength, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

TEST( BinaryValueTest, HexOfEveryByteRoundTrips )
{
    stlInt8  sBytes[256];
    stlInt8  sDecoded[256];
    stlChar  sText[512];
    stlInt64 sLength;
    stlInt64 sCount;
    Errors   sErrors;

    for( stlInt32 i = 0; i < 256; i++ )
    {
        sBytes[i] = (stlInt8)i;
    }
    // 256 bytes give 512 digits, so the text buffer is filled to its last byte. The length
    // returned feeds the decoding below.
    ASSERT_EQ( dtlGetStringFromBinaryString( sBytes, 256, 512, sText, &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( std::string( sText, 6 ), "000102" );
    // Byte n starts at text position 2n, so position 500 is byte 250, which is FA.
    EXPECT_EQ( std::string( sText + 500, 12 ), "FAFBFCFDFEFF" );
    ASSERT_EQ( dtlToBinaryStringFromString( sText, sLength, 256, sDecoded, &sCount, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 256 );
    EXPECT_EQ( memcmp( sBytes, sDecoded, 256 ), 0 );
    EXPECT_EQ( dtlToBinaryStringFromString( sText, sLength, 255, sDecoded, &sCount, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
}

TEST( BinaryValueTest, WideHexReadsWholeUnitsOnly )
{
    const stlUInt32 sUtf32[] = { '0', 'a' };
    const stlUInt16 sUtf16[] = { '0', ' ', 'b', 0x00E9 };
    stlInt8         sBytes[4];
    stlInt64        sCount = -1;
    Errors          sErrors;

    /* seven bytes: one whole unit and three ignored bytes, so an odd digit count */
    EXPECT_EQ( dtdToBinaryStringFromUtf32WCharString( sUtf32, 7, 4, sBytes, &sCount, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12011 );
    ASSERT_EQ( dtdToBinaryStringFromUtf32WCharString( sUtf32, 8, 4, sBytes, &sCount, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 1 );
    EXPECT_EQ( sBytes[0], 0x0A );
    // 6 bytes stop before the fourth unit. The blank between the digits is skipped, and 0 and b
    // make 0x0B.
    ASSERT_EQ( dtdToBinaryStringFromUtf16WCharString( sUtf16, 6, 4, sBytes, &sCount, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sBytes[0], 0x0B );
    // 8 bytes take in 0x00E9, which is not a hexadecimal digit.
    EXPECT_EQ( dtdToBinaryStringFromUtf16WCharString( sUtf16, 8, 4, sBytes, &sCount, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12011 );
}

TEST( BinaryValueTest, BitStringCheckReportsCountOrInvalid )
{
    stlBool  sValid = STL_FALSE;
    stlInt64 sCount = -1;
    Errors   sErrors;

    ASSERT_EQ( dtlValidateBitString( "0a 1B ff", &sValid, &sCount, &sErrors ), STL_SUCCESS );
    EXPECT_TRUE( sValid );
    EXPECT_EQ( sCount, 3 );
    // The call itself succeeds; the verdict is in sValid, with a count of 0. The error is recorded
    // all the same, so success of the call does not mean that no error was left behind.
    ASSERT_EQ( dtlValidateBitString( "0a1", &sValid, &sCount, &sErrors ), STL_SUCCESS );
    EXPECT_FALSE( sValid );
    EXPECT_EQ( sCount, 0 );
    EXPECT_EQ( sErrors.Code(), 12011 );
    EXPECT_EQ( sErrors.Message(), "data value is not a hexadecimal value" );
    EXPECT_TRUE( dtdIsBinaryPadding( (const stlInt8 *)"\0\0", 2 ) );
    EXPECT_FALSE( dtdIsBinaryPadding( (const stlInt8 *)"\0\1", 2 ) );
}

TEST( BinaryValueTest, LongVarbinaryGrowsToTheTextLength )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;
    std::string   sText( 20000, 'a' );
    stlChar       sInitial[8192];
    dtlDataValue  sValue = { DTL_TYPE_LONGVARBINARY, 8192, 0, sInitial };
    stlBool       sWithInfo = STL_TRUE;
    Errors        sErrors;

    // The buffer is asked for by the 20000 digits of the text, twice the 10000 bytes that result.
    // The precision of 1 does not limit a LONG VARBINARY value.
    ASSERT_EQ( dtlLongvarbinarySetValueFromString( sText.data(), sText.size(), 1, NA, 0, 0, 8192, &sValue, &sWithInfo,
                                                   &sVector, &sSession, &sVector, &sSession, &sErrors ),
               STL_SUCCESS ) << sErrors.Message();
    EXPECT_EQ( sSession.mLastRequest, 20000 );
    EXPECT_EQ( sValue.mLength, 10000 );
    // The last byte comes from the last two digits and shows that the decoding went on beyond the
    // original 8192 bytes.
    EXPECT_EQ( ( (stlUInt8 *)sValue.mValue )[9999], 0xAA );
    EXPECT_FALSE( sWithInfo );
}

} // namespace

namespace
{

/* The text a double becomes in a character value is the C library's %.15G. */
TEST( CharacterValueTest, DoubleTextMatchesTheCLibrarysGeneralForm )
{
    // A fixed seed makes a failure repeatable. It must not be 0, since shifts and exclusive ors of
    // 0 stay 0.
    stlUInt64 sSeed = 0x0123456789ABCDEFULL;

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        stlFloat64 sReal;
        stlChar    sText[DTD_REAL_TEXT_SIZE];
        stlInt64   sLength;
        char       sExpected[64];

        sSeed ^= sSeed << 13; sSeed ^= sSeed >> 7; sSeed ^= sSeed << 17;
        // Even rounds take the raw bits as a double and so can reach extreme exponents, infinities
        // and NaNs. Odd rounds build ordinary numbers between -1000 and 1000, scaled by powers
        // from 10^-20 to 10^19.
        if( i % 2 == 0 )
        {
            memcpy( &sReal, &sSeed, 8 );
        }
        else
        {
            // The subtraction is unsigned and wraps below zero; the cast to a signed type turns
            // the result back into the negative number meant.
            sReal = (stlFloat64)(stlInt64)( sSeed % 2000000 - 1000000 ) / 1000.0 * pow( 10.0, (double)( sSeed % 40 ) - 20 );
        }
        dtdRealToCharacterText( sReal, sText, &sLength );
        snprintf( sExpected, sizeof( sExpected ), "%.15G", sReal );
        // Infinities and NaNs are passed to the function, but their text is not compared.
        if( !std::isfinite( sReal ) )
        {
            continue;
        }
        ASSERT_EQ( std::string( sText, sLength ), sExpected );
        ASSERT_LE( sLength, DTD_REAL_TEXT_SIZE - 1 );
    }
}

TEST( CharacterValueTest, DoubleTextOfEdgeValuesMatchesTheCLibrary )
{
    // Chosen around changes of form and rounding. 999999999999999.5 has 16 digits and rounds to
    // 1E+15, while 999999999999999.0 stays written out; 0.30000000000000004 becomes 0.3; -0.0
    // keeps its sign. The largest, the smallest normal and the smallest subnormal double are here
    // too.
    const stlFloat64 sReals[] = { 0.0, -0.0, 1.0, -1.5, 0.1, 1e-4, 1e-5, 0.000123456789012345, 1e14, 1e15,
                                  999999999999999.0, 999999999999999.5, 123456789012345678.0, 1e100, -1e-100,
                                  1.7976931348623157e308, 2.2250738585072014e-308, 4.9406564584124654e-324,
                                  0.30000000000000004, 9.999999999999999e22 };

    for( stlFloat64 sReal : sReals )
    {
        stlChar  sText[DTD_REAL_TEXT_SIZE];
        stlInt64 sLength;
        char     sExpected[64];

        dtdRealToCharacterText( sReal, sText, &sLength );
        snprintf( sExpected, sizeof( sExpected ), "%.15G", sReal );
        // Carries on after a difference, so one run shows all the values that fail.
        EXPECT_EQ( std::string( sText, sLength ), sExpected ) << sReal;
    }
}

} // namespace
