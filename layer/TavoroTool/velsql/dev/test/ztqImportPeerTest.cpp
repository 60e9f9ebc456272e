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
#include <unistd.h>
#include <gtest/gtest.h>
#include "velPeer.h"

namespace
{

/* The log lines: connection, code, name, wire sid, sid, text, port, message. */
std::vector<std::vector<std::string>> ReadLog( const std::string & aPath )
{
    std::vector<std::vector<std::string>> sLines;
    std::ifstream                         sFile( aPath );

    for( std::string sLine; std::getline( sFile, sLine ); )
    {
        std::vector<std::string> sFields;
        std::stringstream        sStream( sLine );
        for( std::string sField; std::getline( sStream, sField, '\t' ); )
        {
            sFields.push_back( sField );
        }
        sLines.push_back( sFields );
    }
    return sLines;
}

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
    char               sDir[] = "/tmp/ztqImportXXXXXX";

    ASSERT_NE( mkdtemp( sDir ), nullptr );
    const std::string sLog = std::string( sDir ) + "/commands.log";
    const std::string sIni = std::string( sDir ) + "/odbc.ini";
    const std::string sScript = std::string( sDir ) + "/script.sql";

    velPeer sPeer;
    ASSERT_TRUE( sPeer.start( { "--user", "U1=secret", "--log", sLog, "--log-messages" } ) );
    std::ofstream( sIni ) << "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=" << sPeer.port() << "\n";
    {
        std::ofstream sOut( sScript );
        char          sLine[256];
        sOut << "CREATE TABLE IMP1 (ID INTEGER, T VARCHAR(8));\n";
        for( int i = 1; i <= 40; i++ )
        {
            sOut << "INSERT INTO IMP1 VALUES (" << i << ", 'seed');\n";
        }
        sOut << "COMMIT;\n";
        for( int i = 1; i <= sCase.mCount; i++ )
        {
            snprintf( sLine, sizeof( sLine ), sCase.mStatement, i );
            sOut << sLine;
        }
        sOut << "COMMIT;\n";
    }

    std::string sCommand = "ODBCINI='" + sIni + "' '" ZTQ_TEST_VELSQL "' U1 secret --no-prompt --import '" +
                           sScript + "' </dev/null >/dev/null 2>&1";
    EXPECT_EQ( system( sCommand.c_str() ), 0 );
    sPeer.stop();

    /* the messages (numbers on the one connection) of the second part's statements */
    std::vector<std::vector<std::string>> sLines = ReadLog( sLog );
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

    sCommand = std::string( "rm -rf '" ) + sDir + "'";
    EXPECT_EQ( system( sCommand.c_str() ), 0 );
}

INSTANTIATE_TEST_SUITE_P( Imports, ImportTest, ::testing::ValuesIn( IMPORT_CASES ),
                          []( const ::testing::TestParamInfo<ImportCase> & aInfo ) { return aInfo.param.mName; } );

} // namespace
