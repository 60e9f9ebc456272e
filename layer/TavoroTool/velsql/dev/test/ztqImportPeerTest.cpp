/*
 * ztqImportPeerTest.cpp: a script of statements read by --import costs the
 * server one message per statement: the drop of each statement's handle
 * travels with the next statement's message.  The test peer numbers the
 * messages in its command log.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "ztqImportRun.h"

namespace
{

struct ImportCase
{
    const char * mName;
    const char * mStatement;   /* %d: the statement's number */
    int          mCount;
    const char * mMarker;      /* a word only these statements' texts hold */
};

const ImportCase IMPORT_CASES[] = {
    { "LiteralInserts", "INSERT INTO IMP1 VALUES (%d, 'line');\n", 40, "'line'" },
    { "LiteralUpdates", "UPDATE IMP1 SET T = 'seen' WHERE ID = %d;\n", 25, "'seen'" },
};

class ImportTest : public ::testing::TestWithParam<ImportCase>
{
};

TEST_P( ImportTest, EachStatementOfTheScriptIsOneMessage )
{
    const ImportCase & sCase = GetParam();
    ztqImportRun       sRun;
    std::ostringstream sScript;
    char               sLine[256];

    ASSERT_TRUE( sRun.Made() );
    const std::string sLog = sRun.Path( "commands.log" );
    ASSERT_TRUE( sRun.Start( { "--log", sLog, "--log-messages" } ) );
    sScript << "CREATE TABLE IMP1 (ID INTEGER, T VARCHAR(8));\n";
    for( int i = 1; i <= 40; i++ )
    {
        sScript << "INSERT INTO IMP1 VALUES (" << i << ", 'seed');\n";
    }
    sScript << "COMMIT;\n";
    for( int i = 1; i <= sCase.mCount; i++ )
    {
        snprintf( sLine, sizeof( sLine ), sCase.mStatement, i );
        sScript << sLine;
    }
    sScript << "COMMIT;\n";
    sRun.Import( sScript.str() );

    /* the messages (numbers on the one connection) of the second part's statements */
    std::vector<std::vector<std::string>> sLines = ztqReadPeerLog( sLog );
    std::vector<long>                     sStatementMessages;
    std::map<long, std::vector<std::string>> sMessages;

    for( const std::vector<std::string> & sLine : sLines )
    {
        ASSERT_EQ( sLine.size(), 8u );
        long sMessage = std::atol( sLine[7].c_str() );
        sMessages[sMessage].push_back( sLine[2] );
        if( ( sLine[2] == "ExecDirect" ) && ( sLine[5].find( sCase.mMarker ) != std::string::npos ) )
        {
            sStatementMessages.push_back( sMessage );
        }
    }
    ASSERT_EQ( sStatementMessages.size(), (size_t)sCase.mCount );
    /* nothing went between them: one message each */
    EXPECT_EQ( sStatementMessages.back() - sStatementMessages.front() + 1, sCase.mCount );
    /* and every statement's handle is still dropped on the server, one message later */
    int sDrops = 0;
    for( long i = sStatementMessages.front() + 1; i <= sStatementMessages.back() + 1; i++ )
    {
        for( const std::string & sName : sMessages[i] )
        {
            sDrops += ( sName == "FreeStmt" ) ? 1 : 0;
            EXPECT_NE( sName, "CloseCursor" );
        }
    }
    EXPECT_EQ( sDrops, sCase.mCount );
}

INSTANTIATE_TEST_SUITE_P( Imports, ImportTest, ::testing::ValuesIn( IMPORT_CASES ),
                          []( const ::testing::TestParamInfo<ImportCase> & aInfo ) { return aInfo.param.mName; } );

} // namespace
