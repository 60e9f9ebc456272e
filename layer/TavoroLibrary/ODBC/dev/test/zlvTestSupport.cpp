/*
 * zlvTestSupport.cpp: what the conversion tests share.
 */
#include <cstdio>
#include <sstream>
#include <unistd.h>
#include <zlvTestSupport.h>

namespace zlvtest
{

std::string TopSqlState( const stlErrorStack * aErrorStack )
{
    stlChar sState[6] = { 0 };

    if( aErrorStack->mTop < 0 )
    {
        return "";
    }
    stlMakeSqlState( stlGetLastExternalErrorCode( aErrorStack ), sState );
    return sState;
}

Call RunSqlToC( zlvSqlToCFunc       aFunc,
                SQLHSTMT            aStmt,
                zlcValueBlockNode * aValueBlock,
                dtlDataValue      * aValue,
                stlInt64          * aOffset,
                void              * aTarget,
                zldDescRec        * aArd,
                zldDescRec        * aIpd )
{
    stlErrorStack sStack;
    Call          sCall;

    STL_INIT_ERROR_STACK( &sStack );
    sCall.mIndicator = -999;
    sCall.mReturn = 77;
    sCall.mStatus = aFunc( (zlsStmt *)aStmt, aValueBlock, aValue, aOffset, aTarget, &sCall.mIndicator,
                           aArd, aIpd, &sCall.mReturn, &sStack );
    sCall.mOffset = *aOffset;
    sCall.mState = TopSqlState( &sStack );
    sCall.mCode = 0;
    if( sStack.mTop >= 0 )
    {
        /* the newest entry, as TopSqlState reads it */
        const stlErrorData & sTop = sStack.mErrorData[STL_MIN( sStack.mTop, STL_ERROR_STACK_DEPTH - 1 )];
        sCall.mDetail = sTop.mDetailErrorMessage;
        sCall.mCode = sTop.mErrorCode;
    }
    return sCall;
}

std::string Hex( const void * aBytes, size_t aLength )
{
    static const char sDigits[] = "0123456789abcdef";
    std::string       sText;

    for( size_t i = 0; i < aLength; i++ )
    {
        stlUInt8 sByte = ( (const stlUInt8 *)aBytes )[i];
        sText += sDigits[sByte >> 4];
        sText += sDigits[sByte & 0x0F];
    }
    return sText;
}

std::string FromHex( const std::string & aHex )
{
    std::string sBytes;

    for( size_t i = 0; i + 1 < aHex.size(); i += 2 )
    {
        sBytes.push_back( (char)std::stoi( aHex.substr( i, 2 ), nullptr, 16 ) );
    }
    return sBytes;
}

std::string ValText( const SQL_NUMERIC_STRUCT & aNumeric )
{
    unsigned __int128 sValue = 0;
    std::string       sText;

    for( int i = 15; i >= 0; i-- )
    {
        sValue = ( sValue << 8 ) | aNumeric.val[i];
    }
    do
    {
        sText.insert( sText.begin(), (char)( '0' + (int)( sValue % 10 ) ) );
        sValue /= 10;
    } while( sValue != 0 );
    return sText;
}

std::string Narrow( const SQLWCHAR * aText, size_t aUnits )
{
    std::string sText;

    for( size_t i = 0; i < aUnits; i++ )
    {
        sText += (char)aText[i];
    }
    return sText;
}

std::string Narrow( const SQLWCHAR * aText )
{
    size_t sUnits = 0;

    while( aText[sUnits] != 0 )
    {
        sUnits++;
    }
    return Narrow( aText, sUnits );
}

std::string RunPython( const std::string & aScript, bool aWithErrors )
{
    char        sPath[] = "/tmp/zlvpyXXXXXX";
    int         sFd = mkstemp( sPath );
    std::string sOutput;

    if( sFd < 0 )
    {
        return sOutput;
    }
    (void)!write( sFd, aScript.data(), aScript.size() );
    close( sFd );
    FILE * sPipe = popen( ( std::string( "python3 " ) + sPath + ( aWithErrors ? " 2>&1" : "" ) ).c_str(), "r" );
    if( sPipe != NULL )
    {
        char   sBuffer[4096];
        size_t sRead;
        while( ( sRead = fread( sBuffer, 1, sizeof( sBuffer ), sPipe ) ) > 0 )
        {
            sOutput.append( sBuffer, sRead );
        }
        pclose( sPipe );
    }
    unlink( sPath );
    return sOutput;
}

std::vector<std::vector<std::string>> SplitRows( const std::string & aText )
{
    std::vector<std::vector<std::string>> sRows;
    std::istringstream                    sLines( aText );
    std::string                           sLine;

    while( std::getline( sLines, sLine ) )
    {
        std::vector<std::string> sFields;
        size_t                   sStart = 0;
        size_t                   sBar;
        while( ( sBar = sLine.find( '|', sStart ) ) != std::string::npos )
        {
            sFields.push_back( sLine.substr( sStart, sBar - sStart ) );
            sStart = sBar + 1;
        }
        sFields.push_back( sLine.substr( sStart ) );
        sRows.push_back( sFields );
    }
    return sRows;
}

} // namespace zlvtest
