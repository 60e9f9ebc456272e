/*
 * ztqImportRun.h: velsql run with --import on a script against the test
 * peer, in a directory of its own that goes with the object.
 */
#ifndef _ZTQ_IMPORT_RUN_H_
#define _ZTQ_IMPORT_RUN_H_ 1

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "velPeer.h"

/* The peer's command log, a line of fields each: connection, code, name, wire sid, sid, text, port, message. */
inline std::vector<std::vector<std::string>> ztqReadPeerLog( const std::string & aPath )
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

class ztqImportRun
{
public:
    ztqImportRun() { mMade = ( mkdtemp( mDir ) != nullptr ); }
    ztqImportRun( const ztqImportRun & ) = delete;
    ztqImportRun & operator=( const ztqImportRun & ) = delete;

    ~ztqImportRun()
    {
        /* the peer may still write its log into the directory */
        mPeer.stop();
        if( mMade == true )
        {
            EXPECT_EQ( system( ( std::string( "rm -rf '" ) + mDir + "'" ).c_str() ), 0 );
        }
    }

    bool Made() const { return mMade; }

    std::string Path( const std::string & aName ) const { return std::string( mDir ) + "/" + aName; }

    /* Starts the peer with user U1 and aArgs, and names it in the directory's odbc.ini. */
    bool Start( const std::vector<std::string> & aArgs = {} )
    {
        std::vector<std::string> sArgs = { "--user", "U1=secret" };

        sArgs.insert( sArgs.end(), aArgs.begin(), aArgs.end() );
        if( mPeer.start( sArgs ) == false )
        {
            return false;
        }
        std::ofstream( Path( "odbc.ini" ) ) << "[VELLUMBASE]\nHOST=127.0.0.1\nPORT=" << mPeer.port() << "\n";
        return true;
    }

    /*
     * Runs velsql as U1 with --import on aScript (its bytes as they are) and
     * aEnvironment (NAME=value words) before it, stops the peer, and returns
     * what velsql printed on standard output and error.
     */
    std::string Import( const std::string & aScript, const std::string & aEnvironment = "" )
    {
        const std::string sScript = Path( "script.sql" );
        const std::string sOut = Path( "out.txt" );
        std::stringstream sText;

        std::ofstream( sScript ) << aScript;
        std::string sCommand = "ODBCINI='" + Path( "odbc.ini" ) + "' " + aEnvironment + " '" ZTQ_TEST_VELSQL
                               "' U1 secret --no-prompt --import '" + sScript + "' </dev/null >'" + sOut + "' 2>&1";
        EXPECT_EQ( system( sCommand.c_str() ), 0 );
        mPeer.stop();

        sText << std::ifstream( sOut ).rdbuf();
        return sText.str();
    }

    /* How a script reaches velsql: named by --import, through a pipe on standard input, or as login.sql. */
    enum Way { kImport, kPipe, kLoginScript };

    /*
     * Runs velsql as U1 in the directory on aScript (its bytes as they are)
     * the way aWay says, with aEnvironment (NAME=value words), stops the
     * peer, and returns what velsql printed on standard output and error.
     */
    std::string Run( const std::string & aScript, Way aWay, const std::string & aEnvironment = "" )
    {
        const std::string sScript = Path( aWay == kLoginScript ? "login.sql" : "script.sql" );
        const std::string sOut = Path( "out.txt" );
        const std::string sVelsql = "ODBCINI='" + Path( "odbc.ini" ) + "' " + aEnvironment + " '" ZTQ_TEST_VELSQL
                                    "' U1 secret --no-prompt";
        std::stringstream sText;
        std::string       sCommand;

        std::ofstream( sScript, std::ios::binary ) << aScript;
        switch( aWay )
        {
            case kImport:
                sCommand = sVelsql + " --import '" + sScript + "' </dev/null";
                break;
            case kPipe:
                sCommand = "cat '" + sScript + "' | " + sVelsql;
                break;
            default:
                sCommand = sVelsql + " </dev/null";
                break;
        }
        sCommand = "cd '" + std::string( mDir ) + "' && " + sCommand + " >'" + sOut + "' 2>&1";
        EXPECT_EQ( system( sCommand.c_str() ), 0 );
        mPeer.stop();
        std::remove( sScript.c_str() );

        sText << std::ifstream( sOut ).rdbuf();
        return sText.str();
    }

private:
    char    mDir[32] = "/tmp/ztqImportXXXXXX";
    bool    mMade = false;
    velPeer mPeer;
};

#endif /* _ZTQ_IMPORT_RUN_H_ */
