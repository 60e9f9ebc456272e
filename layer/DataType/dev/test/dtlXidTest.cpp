/*
 * dtlXidTest.cpp: XA transaction ids as text and back.
 */
#include <cstring>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Checks the conversion of XIDs to text and back, their validation and their comparison. MakeXid
// builds the inputs with both parts stored back to back in data, and the tests pass them to the
// dtl functions, reading failures from an Errors stack. The text is the format id in decimal, then
// the two parts in hex, separated by dots. The two parts together must fit in data, since MakeXid
// copies them without a check.
XID MakeXid( long aFormat, const std::string & aGtrid, const std::string & aBqual )
{
    XID sXid;
    memset( &sXid, 0x5A, sizeof( sXid ) );
    sXid.formatID = aFormat;
    sXid.gtrid_length = (long)aGtrid.size();
    sXid.bqual_length = (long)aBqual.size();
    memcpy( sXid.data, aGtrid.data(), aGtrid.size() );
    memcpy( sXid.data + aGtrid.size(), aBqual.data(), aBqual.size() );
    return sXid;
}

TEST( XidTest, TextFormRoundTrips )
{
    XID     sXid = MakeXid( 1, "\x0A\x0B", "\x01" );
    // Left unset, so its bytes past the parsed ones are arbitrary; the equality checks below hold
    // only if those bytes are ignored.
    XID     sBack;
    stlChar sText[320];
    Errors  sErrors;

    ASSERT_EQ( dtlXidToString( &sXid, sizeof( sText ), sText, &sErrors ), STL_SUCCESS );
    EXPECT_STREQ( sText, "1.0A0B.01" );

    ASSERT_EQ( dtlStringToXid( "1.0A0B.01", &sBack, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sBack.formatID, 1 );
    EXPECT_EQ( sBack.gtrid_length, 2 );
    EXPECT_EQ( sBack.bqual_length, 1 );
    EXPECT_EQ( memcmp( sBack.data, "\x0A\x0B\x01", 3 ), 0 );
    EXPECT_TRUE( dtlIsEqualXid( &sXid, &sBack ) );

    // Both parts at their 64-byte maximum. The values include a zero byte and bytes above 127,
    // which would expose code that stops at a terminator or sign-extends a byte.
    std::string sGtrid( 64, '\0' );
    std::string sBqual( 64, '\0' );
    for( stlInt32 i = 0; i < 64; i++ )
    {
        sGtrid[i] = (char)( i * 4 );
        sBqual[i] = (char)( 255 - i );
    }
    // The smallest 64-bit format id is written as a subtraction because 9223372036854775808 does
    // not fit in a long before the minus sign is applied.
    XID sLarge = MakeXid( -9223372036854775807L - 1, sGtrid, sBqual );
    ASSERT_EQ( dtlXidToString( &sLarge, sizeof( sText ), sText, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( strlen( sText ), 20 + 1 + 128 + 1 + 128u );
    // 20 characters of number, the dot and five hex digits make 26; the bytes 0, 4, 8 print as
    // 000408, cut here after 00040.
    EXPECT_EQ( std::string( sText, 26 ), "-9223372036854775808.00040" );
    ASSERT_EQ( dtlStringToXid( sText, &sBack, &sErrors ), STL_SUCCESS );
    EXPECT_TRUE( dtlIsEqualXid( &sLarge, &sBack ) );

    /* lower-case digits and blanks are read too */
    ASSERT_EQ( dtlStringToXid( "7.0a 0b.ff", &sBack, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sBack.formatID, 7 );
    EXPECT_EQ( memcmp( sBack.data, "\x0A\x0B\xFF", 3 ), 0 );
}

TEST( XidTest, MalformedTextGivesTheLayersErrors )
{
    struct Case { const char * mText; stlInt32 mCode; };
    // Missing or empty parts, a blank-only part included, expect 12162; an odd digit count or a
    // non-hex digit expects 12011.
    const Case sCases[] =
    {
        { "1.0A0B", 12162 },
        { "1..01", 12162 },
        { "", 12162 },
        { "1.0A0.01", 12011 },
        { "1.0G.01", 12011 },
        { "1. .01", 12162 },
        { "x.0A.01", STL_ERRCODE_STRING_IS_NOT_NUMBER },
    };

    for( const Case & sCase : sCases )
    {
        XID    sXid;
        Errors sErrors;

        EXPECT_EQ( dtlStringToXid( sCase.mText, &sXid, &sErrors ), STL_FAILURE ) << sCase.mText;
        EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mText;
    }

    // 130 digits are 65 bytes, one more than a part may hold.
    std::string sLong = "1." + std::string( 130, 'A' ) + ".01";
    XID         sXid;
    Errors      sErrors;
    EXPECT_EQ( dtlStringToXid( sLong.c_str(), &sXid, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12002 );
    EXPECT_EQ( sErrors.Message(), "byte length of data greater than column length" );

    // The stack still holds the previous error, so this also checks that the newest message is the
    // one returned.
    EXPECT_EQ( dtlStringToXid( "1.0A0B", &sXid, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "invalid XID string" );
}

TEST( XidTest, LengthsOutsideOneToSixtyFourAreRefusedBeforeAnyByteIsRead )
{
    const long sBadLengths[][2] = { { 2, 0 }, { 0, 1 }, { 65, 1 }, { 1, 65 }, { -1, 1 }, { 1, 1L << 40 } };

    for( const long * sLengths : sBadLengths )
    {
        XID     sXid = MakeXid( 1, "\x0A", "\x01" );
        XID     sOther = sXid;
        stlChar sText[16] = "unchanged";
        Errors  sErrors;

        // The lengths are overwritten after MakeXid, which could not build such values from real
        // strings; the bytes stay identical to sOther, so only the lengths can make the comparison
        // fail.
        sXid.gtrid_length = sLengths[0];
        sXid.bqual_length = sLengths[1];
        EXPECT_FALSE( dtlValidateXid( &sXid ) );
        EXPECT_EQ( dtlXidToString( &sXid, sizeof( sText ), sText, &sErrors ), STL_FAILURE );
        EXPECT_EQ( sErrors.Code(), 12162 );
        EXPECT_STREQ( sText, "unchanged" );
        EXPECT_FALSE( dtlIsEqualXid( &sOther, &sXid ) );
    }

    XID sValid = MakeXid( 3, std::string( 64, 'g' ), std::string( 64, 'b' ) );
    EXPECT_TRUE( dtlValidateXid( &sValid ) );
}

TEST( XidTest, ShortBufferGetsTheTextCutAndTerminated )
{
    XID     sXid = MakeXid( 12, "\x0A\x0B", "\x01" );
    stlChar sText[8];
    Errors  sErrors;

    memset( sText, '#', sizeof( sText ) );
    // The full text is 12.0A0B.01; a size of 6 leaves room for five characters and the terminator.
    // The '#' at index 6 shows that nothing is written beyond the given size, though the array is
    // larger.
    ASSERT_EQ( dtlXidToString( &sXid, 6, sText, &sErrors ), STL_SUCCESS );
    EXPECT_STREQ( sText, "12.0A" );
    EXPECT_EQ( sText[6], '#' );
}

TEST( XidTest, EqualityComparesFormatLengthsAndUsedBytes )
{
    XID sA = MakeXid( 1, "ab", "c" );
    XID sB = MakeXid( 1, "ab", "c" );

    sB.data[10] = 'z';                         /* past the used bytes */
    EXPECT_TRUE( dtlIsEqualXid( &sA, &sB ) );
    sB.formatID = 2;
    EXPECT_FALSE( dtlIsEqualXid( &sA, &sB ) );
    sB = MakeXid( 1, "a", "bc" );              /* same bytes, other split */
    EXPECT_FALSE( dtlIsEqualXid( &sA, &sB ) );
}

} // namespace
