/*
 * dtfNumberToNumberTest.cpp: TO_NUMBER's reading of texts under number
 * format models, and the TO_CHAR -> TO_NUMBER round trip of X models.
 */
#include <cstring>
#include <dtlNumericTestSupport.h>

using namespace dtltest;

namespace
{

// Checks how TO_NUMBER turns a text into a numeric literal under a format model. Scan compiles the
// model, reads the text through it and returns the literal, or REJECTED when the text does not
// fit, so accepted and refused texts can share one table. The table test covers the reading rules
// one by one. The hexadecimal test takes its rows from Python, reads them with Scan, and for
// values that NUMBER holds also writes them with the TO_CHAR renderer and reads that output back.
const char * const REJECTED = "<rejected>";

/* The literal aText reads as under aModel, or REJECTED. */
std::string Scan( const std::string & aModel, const std::string & aText )
{
    dtfNumberFormatInfo sInfo;
    Errors              sErrors;
    dtlDataValue        sValue;
    std::string         sText = aText;
    /* the documented room, and a guard byte behind it */
    std::string         sResult( std::max<size_t>( DTF_TO_NUMBER_X_RESULT_SIZE, aText.size() + 1 ) + 1, '@' );
    stlInt64            sLength = -1;
    // A hexadecimal literal is longer than its text, since 63 digits of F become 76 decimal
    // digits, so X models have a fixed room. Other models are held to the text's length plus one.
    size_t              sRoom = ( aModel.find_first_of( "Xx" ) != std::string::npos ) ?
        DTF_TO_NUMBER_X_RESULT_SIZE : aText.size() + 1;

    // The models used here are expected to compile, so REJECTED speaks about the text and not
    // about the model.
    EXPECT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToNumber( DTL_TYPE_NUMBER, aModel.c_str(),
                                                               (stlInt64)aModel.size(), &sInfo, sizeof( sInfo ),
                                                               NULL, NULL, &sErrors ) ) << aModel;
    // The descriptor points into the local copy sText, which provides a writable pointer that the
    // const parameter cannot give.
    dtlInitDataValue( DTL_TYPE_VARCHAR, (stlInt32)sText.size(), &sValue );
    sValue.mValue = sText.data();
    sValue.mLength = (stlInt64)sText.size();
    if( dtfGetNumberLiteralFromString( &sValue, &sInfo, sResult.data(), &sLength, NULL, NULL, &sErrors ) !=
        STL_SUCCESS )
    {
        // A refusal must carry this one code and message; a failure for another reason is reported
        // even where REJECTED is expected.
        EXPECT_EQ( 12006, sErrors.Code() );
        EXPECT_EQ( "data value is not a numeric literal", sErrors.Message() );
        return REJECTED;
    }
    EXPECT_LE( (size_t)sLength, sRoom ) << aModel << " " << aText;
    // The guard is checked at the documented room, not at the end of the buffer, which can be
    // longer for short texts.
    EXPECT_EQ( '@', sResult[sRoom] ) << aModel << " " << aText;
    return sResult.substr( 0, (size_t)sLength );
}

struct ScanCase
{
    // May point into a std::string of the test, such as sModel63, which therefore has to be
    // declared before the table.
    const char * mModel;
    std::string  mText;
    const char * mLiteral;
};

// Leading blanks are skipped but trailing ones are refused, unless the model has a sign place
// there, as MI and PR do. Each 0 in a model demands digits from its place on: "0999" takes "0012"
// but not "012", and "9099" needs at least three. B accepts blanks of exactly the compiled width,
// so "B999" reads four blanks as 0 and refuses three or five.
TEST( NumberToNumberTest, TextsReadUnderTheirModelOrAreRejected )
{
    const std::string sSeventy( 70, ' ' );
    const std::string sHexa63( 63, 'F' );
    const std::string sModel63( 63, 'X' );
    // Commas must stand where the model has them, counted from the right: "9,999.99" refuses
    // "1234" because its fourth digit crosses the comma, but takes "234.5". Plain literals are
    // trimmed, "00.5" to ".5" and "1.00" to "1.0", while EEEE texts are passed on as written, even
    // "1.5E". The last rows show that 70 leading blanks do not count against the model's width,
    // while 67 digits do.
    const ScanCase sCases[] =
    {
        { "9999", "1234", "1234" },
        { "9999", "  12", "12" },
        { "9999", "12  ", REJECTED },
        { "9999", "1 2", REJECTED },
        { "9999", "12345", REJECTED },
        { "9999", "", "" },
        { "9999", ".", "." },
        { "9,999.99", "1,234.56", "1234.56" },
        { "9,999.99", "1234.56", REJECTED },
        { "9,999.99", "1234", REJECTED },
        { "9,999.99", "234.5", "234.5" },
        { "99,999", "0,123", "123" },
        { "99,999", "00,123", "123" },
        { "99,999", "1,23", REJECTED },
        { "99,999", "12,34", REJECTED },
        { "99,999", "123,45", REJECTED },
        { "9,999,999", "34,567", "34567" },
        { "9,999,999", "1,234567", REJECTED },
        { "9.99", "1.2", "1.2" },
        { "9.99", "1.20", "1.2" },
        { "9.99", "1.00", "1.0" },
        { "9.99", "1.200", REJECTED },
        { "9.99", ".000", REJECTED },
        { "9.99", "0.", ".0" },
        { "9.99", ".00", ".0" },
        { "99.99", "0.5", ".5" },
        { "99.99", "00.5", ".5" },
        { "99.99", "0", "0" },
        { "99.99", "00", "0" },
        { "999", "000", "0" },
        { "0999", "0012", "12" },
        { "0999", "12", REJECTED },
        { "0999", "012", REJECTED },
        { "0999", "1234", "1234" },
        { "9099", "012", "12" },
        { "9099", "12", REJECTED },
        { "9099", "1234", "1234" },
        { "S999", "-12", "-12" },
        { "S999", "+12", "+12" },
        { "S999", "12", REJECTED },
        { "S999", "", REJECTED },
        { "999S", "12-", "-12" },
        { "999MI", "12-", "-12" },
        { "999MI", "12+", "+12" },
        { "999MI", "12 ", "12" },
        { "999MI", "12", REJECTED },
        { "999MI", "", REJECTED },
        { "FM999MI", "12", "12" },
        { "FM999MI", "", "" },
        { "999PR", "<12>", "-12" },
        { "999PR", " 12 ", "12" },
        { "999PR", "12", "12" },
        { "999PR", "<12", REJECTED },
        { "999PR", "12 ", REJECTED },
        { "$999", "$12", "12" },
        { "$999", "12", REJECTED },
        { "$999", "$", REJECTED },
        { "999", "-5", "-5" },
        { "999", "+5", REJECTED },
        { "B999", "    ", "0" },
        { "B999", "   ", REJECTED },
        { "B999", "     ", REJECTED },
        { "B9.9", "1.5", "1.5" },
        { "9.9EEEE", "1.5E+03", "1.5E+03" },
        { "9.9EEEE", "1.5e3", "1.5e3" },
        { "9.9EEEE", "1.5E", "1.5E" },
        { "9.9EEEE", "0.5E2", "0.5E2" },
        { "9.9EEEE", "0E2", "0E2" },
        { "9.9EEEE", "1.50E2", REJECTED },
        { "9.9EEEE", "15", REJECTED },
        { "9.9EEEE", "12E2", REJECTED },
        { "9.9EEEE", "00E2", REJECTED },
        { "9.9EEEE", "1.55E2", REJECTED },
        { "9.9EEEE", "1.5E++2", REJECTED },
        { "9.9EEEE", "1.5E+03x", REJECTED },
        { "9999", "1E3", REJECTED },
        { "XXXX", "FF", "255" },
        { "XXXX", "ff", "255" },
        { "XXXX", "1F2", "498" },
        { "XXXX", "0000", "0" },
        { "XXXX", "12345", REJECTED },
        { "XXXX", "1G", REJECTED },
        { "XXXX", "-1", REJECTED },
        { "XXXX", "", "" },
        { "XX", "ff", "255" },
        { "XX", "fff", REJECTED },
        { "0XXX", "00FF", "255" },
        { "0XXX", "FF", REJECTED },
        { "0XXX", "0FF", REJECTED },
        { sModel63.c_str(), sHexa63,
          "7237005577332262213973186563042994240829374041602535252466099000494570602495" },
        { sModel63.c_str(), "1" + std::string( 62, '0' ),
          "452312848583266388373324160190187140051835877600158453279131187530910662656" },
        { "999", sSeventy + "1", "1" },
        { "999", std::string( 67, '1' ), REJECTED },
        { "9999999999999999999999999999999999999999", "  " + std::string( 66, '9' ), REJECTED },
    };

    for( const ScanCase & sCase : sCases )
    {
        EXPECT_EQ( sCase.mLiteral, Scan( sCase.mModel, sCase.mText ) ) << "'" << sCase.mText << "' under "
                                                                        << sCase.mModel;
    }
}

/* Python's int() and format(n, 'X') as the oracles in both directions. */
TEST( NumberToNumberTest, HexadecimalTextsOfUpTo63DigitsRoundTrip )
{
    // For each width from 1 to 63, three S rows are for reading alone, the first being the largest
    // value of that width, and three R rows go both ways. An R value is drawn again until its
    // hexadecimal form fits the width, so it can be shorter than its model.
    const std::string sOutput = RunPython( R"PY(
import random
random.seed(63)
# any 63-digit text is read exactly
for digits in range(1, 64):
    for i in range(3):
        n = random.randint(16 ** (digits - 1), 16 ** digits - 1) if i else 16 ** digits - 1
        print('S\t%d\t%X\t%d' % (digits, n, n))
# NUMBER values (38 digits at most, scaled by powers of ten) written and read back
for digits in range(1, 64):
    for i in range(3):
        while True:
            n = random.randint(1, 10 ** random.randint(1, 38)) * 10 ** random.randint(0, 40)
            if len('%X' % n) <= digits:
                break
        print('R\t%d\t%X\t%d' % (digits, n, n))
)PY" );
    const auto sRows = SplitLines( sOutput );

    // 63 widths with three S and three R rows each make 378.
    ASSERT_EQ( 63u * 6u, sRows.size() );
    for( const auto & sRow : sRows )
    {
        const std::string sModel( (size_t)std::stoi( sRow[1] ), 'X' );
        ASSERT_EQ( sRow[3], Scan( sModel, sRow[2] ) ) << sRow[2];
        // S values can need more decimal digits than a NUMBER keeps exactly, so writing them back
        // would not return the same text.
        if( sRow[0] != "R" )
        {
            continue;
        }
        dtfNumberFormatInfo sInfo;
        Errors              sErrors;
        Numeric             sValue = NumericFromText( sRow[3] );
        // The longest model has 63 digits and a width of 64, which fits.
        stlChar             sText[80];
        stlInt64            sLength = 0;

        ASSERT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, sModel.c_str(),
                                                                 (stlInt64)sModel.size(), &sInfo,
                                                                 sizeof( sInfo ), NULL, NULL, &sErrors ) );
        ASSERT_EQ( STL_SUCCESS, sInfo.mToCharFunc( &sValue, &sInfo, sInfo.mOutputLen, sText, &sLength, NULL, NULL,
                                                   &sErrors ) );
        /* right-aligned in one more place than the model has digits */
        std::string sHexa( sText, (size_t)sLength );
        // With a model of four digits and the value FF, 4 + 1 - 2 gives three blanks before the
        // digits.
        EXPECT_EQ( std::string( sModel.size() + 1 - sRow[2].size(), ' ' ) + sRow[2], sHexa ) << sRow[3];
        // The padded text is read back as it is, which works because the reader skips leading
        // blanks.
        EXPECT_EQ( sRow[3], Scan( sModel, sHexa ) );
    }
}

} // namespace
