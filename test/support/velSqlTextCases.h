/*
 * velSqlTextCases.h: the table of SQL texts and the parameters each holds
 * (test/sqltext/parameter_counts.txt, its head says the format), read for
 * the C++ tests; the test peer's tests read the same file.
 * VEL_SQLTEXT_CASES names it (vel_test_program defines it).
 */
#ifndef _VEL_SQLTEXT_CASES_H_
#define _VEL_SQLTEXT_CASES_H_ 1

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace veltest
{

struct SqlTextCase
{
    int         mLine;          /* in the file, for the failure's message */
    int         mCount;         /* the parameters the text holds */
    bool        mVelsql;        /* velsql's classifier must accept the text */
    std::string mText;
};

/* The text of a field with its escapes undone; false for an escape the format does not know. */
inline bool UnescapeSqlText( const std::string & aField, std::string * aText )
{
    static const std::string sHex = "0123456789abcdef";

    aText->clear();
    for( size_t i = 0; i < aField.size(); i++ )
    {
        if( aField[i] != '\\' )
        {
            aText->push_back( aField[i] );
            continue;
        }
        if( ++i >= aField.size() )
        {
            return false;
        }
        switch( aField[i] )
        {
            case 'n':
                aText->push_back( '\n' );
                break;
            case 't':
                aText->push_back( '\t' );
                break;
            case '\\':
                aText->push_back( '\\' );
                break;
            case 'x':
            {
                if( i + 2 >= aField.size() )
                {
                    return false;
                }
                size_t sHigh = sHex.find( (char)tolower( (unsigned char)aField[i + 1] ) );
                size_t sLow = sHex.find( (char)tolower( (unsigned char)aField[i + 2] ) );
                if( ( sHigh == std::string::npos ) || ( sLow == std::string::npos ) )
                {
                    return false;
                }
                aText->push_back( (char)( sHigh * 16 + sLow ) );
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

/*
 * Every case of the table; a line that does not read as one is a case
 * with count -1, so that the test that reads it fails and names the line.
 */
inline std::vector<SqlTextCase> ReadSqlTextCases( const std::string & aPath = VEL_SQLTEXT_CASES )
{
    std::vector<SqlTextCase> sCases;
    std::ifstream            sFile( aPath );
    std::string              sLine;
    int                      sNumber = 0;

    while( std::getline( sFile, sLine ) )
    {
        sNumber++;
        if( sLine.empty() || ( sLine[0] == '#' ) )
        {
            continue;
        }
        SqlTextCase sCase = { sNumber, -1, false, "" };
        size_t      sFirst = sLine.find( '\t' );
        size_t      sSecond = ( sFirst == std::string::npos ) ? sFirst : sLine.find( '\t', sFirst + 1 );
        if( sSecond != std::string::npos )
        {
            std::string sCount = sLine.substr( 0, sFirst );
            std::string sTool = sLine.substr( sFirst + 1, sSecond - sFirst - 1 );
            if( ( sCount.empty() == false ) && ( sCount.find_first_not_of( "0123456789" ) == std::string::npos ) &&
                ( ( sTool == "velsql" ) || ( sTool == "-" ) ) &&
                UnescapeSqlText( sLine.substr( sSecond + 1 ), &sCase.mText ) )
            {
                sCase.mCount = std::stoi( sCount );
                sCase.mVelsql = ( sTool == "velsql" );
            }
        }
        sCases.push_back( sCase );
    }
    return sCases;
}

} /* namespace veltest */

#endif /* _VEL_SQLTEXT_CASES_H_ */
