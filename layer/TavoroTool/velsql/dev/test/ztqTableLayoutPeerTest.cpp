/*
 * ztqTableLayoutPeerTest.cpp: velsql against the test peer, in each client
 * character set: headers, dashes and values of a result with wide column
 * names stand in the same screen cells, and vertical mode puts every "#"
 * in one cell.  The C library tells the cells (ztqScreenCells.h).
 */
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "ztqImportRun.h"
#include "ztqScreenCells.h"

namespace
{

struct ClientSetCase
{
    const char * mLabel;
    const char * mCharSet;     /* as the tool's environment names it */
    const char * mCodeset;     /* as iconv names it */
    const char * mNumberName;  /* a one-character name the set can spell */
    const char * mPlainName;   /* a name whose bytes are also those of a C1 control in UTF-8 */
};

const ClientSetCase CLIENT_SET_CASES[] = {
    { "Utf8", "UTF8", "UTF-8", "\xE6\x95\xB0", "\xED\x98\x96" },
    { "Uhc", "UHC", "CP949", "\xE6\x95\xB8", "\xED\x98\x96" },           /* C2 81 in UHC */
    { "Gb18030", "GB18030", "GB18030", "\xE6\x95\xB0", "\xE8\x81\x99" },  /* C2 80 in GB18030 */
};

void PrintTo( const ClientSetCase & aCase, std::ostream * aOut )
{
    *aOut << aCase.mLabel;
}

class TableLayoutTest : public ::testing::TestWithParam<ClientSetCase>
{
};

/* velsql's output of aScript (UTF-8) run in the case's client set, as UTF-8 lines. */
std::vector<std::string> RunScript( const ClientSetCase & aCase, const std::string & aScript )
{
    ztqImportRun             sRun;
    std::vector<std::string> sLines;

    EXPECT_TRUE( sRun.Made() );
    EXPECT_TRUE( sRun.Start() );
    const std::string sOut =
        sRun.Import( ztqScreen::Convert( aScript, "UTF-8", aCase.mCodeset ),
                     std::string( "VELLUMBASE_NLS_CHARACTERSET=" ) + aCase.mCharSet +
                     " VELLUMBASE_HOME='" ZTQ_TEST_CVT_HOME "'" );

    std::stringstream sText( ztqScreen::Convert( sOut, aCase.mCodeset, "UTF-8" ) );
    for( std::string sLine; std::getline( sText, sLine ); )
    {
        sLines.push_back( sLine );
    }
    return sLines;
}

bool IsDashLine( const std::string & aLine )
{
    return ( aLine.empty() == false ) && ( aLine[0] == '-' ) && ( aLine.find_first_not_of( "- " ) == std::string::npos );
}

TEST_P( TableLayoutTest, WideColumnNamesStandOverTheirDashesAndValues )
{
    const ClientSetCase & sCase = GetParam();
    const std::string     sNames[] = { "\xED\x95\x9C\xEA\xB5\xAD",
                                       "\xEC\xA4\x91\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9D\xB4\xEB\xA6\x84",
                                       sCase.mNumberName };
    const std::string     sSelect = std::string( "SELECT 'ab' AS \"" ) + sNames[0] + "\", 'x' AS \"" + sNames[1] +
                                    "\", 12 AS \"" + sNames[2] + "\" FROM DUAL;\n";
    const std::vector<std::string> sLines =
        RunScript( sCase,
                   sSelect +
                   "SELECT 'v' AS \"" + sCase.mPlainName + "\" FROM DUAL;\n"
                   "\\set vertical on\n" +
                   sSelect );
    std::vector<size_t> sDashLines;
    std::vector<size_t> sMarks;

    for( size_t i = 1; i + 1 < sLines.size(); i++ )
    {
        if( IsDashLine( sLines[i] ) == true )
        {
            sDashLines.push_back( i );
        }
        if( sLines[i].find( " # " ) != std::string::npos )
        {
            sMarks.push_back( ztqScreen::VerticalMarkCell( sLines[i], "UTF-8" ) );
        }
    }
    ASSERT_EQ( sDashLines.size(), 2u );

    /* the header, the dashes and the values start in cells 0, 5 and 16 */
    size_t sDash = sDashLines[0];
    ztqScreen::ExpectColumnsAt( sLines[sDash],
                                { sLines[sDash - 1], sLines[sDash + 1] },
                                { { sNames[0], sNames[1], sNames[2] }, { "ab", "x", "12" } },
                                { 0, 5, 16 },
                                "UTF-8" );

    /* a name is shown as the client's set spells it */
    sDash = sDashLines[1];
    ztqScreen::ExpectColumnsAt( sLines[sDash], { sLines[sDash - 1], sLines[sDash + 1] },
                                { { sCase.mPlainName }, { "v" } }, { 0 }, "UTF-8" );

    /* vertical mode: every "#" in cell 25 */
    EXPECT_EQ( sMarks, std::vector<size_t>( 3, 25u ) );
}

INSTANTIATE_TEST_SUITE_P( ClientSets, TableLayoutTest, ::testing::ValuesIn( CLIENT_SET_CASES ),
                          []( const ::testing::TestParamInfo<ClientSetCase> & aInfo ) { return aInfo.param.mLabel; } );

} // namespace
