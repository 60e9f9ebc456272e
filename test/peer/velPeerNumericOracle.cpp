/*
 * velPeerNumericOracle: the data-type layer's NUMERIC arithmetic for the test
 * peer's tests, which hold the peer's own NUMBER arithmetic against it.
 *
 * Reads one operation per line from standard input and writes one answer
 * line per operation:
 *
 *     add|sub|mul|div LEFT RIGHT    ->  the result image in hex, or ERR<code>
 *     round VALUE SCALE             ->  the same
 *     text TEXT                     ->  the image of TEXT as NUMBER without precision
 *     double|real VALUE BITS        ->  three digits 0/1: VALUE < x, VALUE <= x, VALUE = x for
 *                                       the native x of BITS (an IEEE double's or single's bits in hex)
 *
 * Operands are NUMERIC images in hex, as the wire carries them.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <dtl.h>
#include <dtfNumeric.h>
#include <dtm.h>

namespace
{

struct velNumber
{
    dtlDataValue mValue;
    stlUInt8     mBytes[DTL_NUMERIC_MAX_SIZE];

    velNumber()
    {
        std::memset( mBytes, 0, sizeof( mBytes ) );
        dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &mValue );
        mValue.mValue = mBytes;
    }

    bool setHex( const std::string & aHex )
    {
        if( aHex.empty() == true || aHex.size() % 2 != 0 || aHex.size() / 2 > DTL_NUMERIC_MAX_SIZE )
        {
            return false;
        }
        for( size_t i = 0; i < aHex.size(); i += 2 )
        {
            char * sEnd = nullptr;
            std::string sByte = aHex.substr( i, 2 );
            mBytes[i / 2] = static_cast<stlUInt8>( std::strtoul( sByte.c_str(), &sEnd, 16 ) );
            if( sEnd != sByte.c_str() + 2 )
            {
                return false;
            }
        }
        mValue.mLength = static_cast<stlInt64>( aHex.size() / 2 );
        return true;
    }

    std::string hex() const
    {
        std::string sOut;
        char        sByte[3];
        for( stlInt64 i = 0; i < mValue.mLength; i++ )
        {
            std::snprintf( sByte, sizeof( sByte ), "%02X", mBytes[i] );
            sOut += sByte;
        }
        return sOut;
    }
};

std::string answer( stlStatus aStatus, const velNumber & aResult, stlErrorStack * aErrors )
{
    if( aStatus == STL_SUCCESS )
    {
        return aResult.hex();
    }
    return "ERR" + std::to_string( stlGetLastErrorCode( aErrors ) );
}

std::string run( const std::string & aLine )
{
    std::istringstream sIn( aLine );
    std::string        sOp;
    std::string        sFirst;
    std::string        sSecond;
    stlErrorStack      sErrors;
    velNumber          sLeft;
    velNumber          sRight;
    velNumber          sResult;

    STL_INIT_ERROR_STACK( &sErrors );
    sIn >> sOp >> sFirst >> sSecond;
    if( sOp == "text" )
    {
        // the text is the rest of the line, blanks and all
        sFirst = aLine.substr( aLine.find( ' ' ) + 1 );
        return answer( dtlGetNumericFromString( sFirst.c_str(), static_cast<stlInt64>( sFirst.size() ),
                                                DTL_NUMERIC_MAX_TEXT_DIGITS, DTL_NOT_APPLICABLE, &sResult.mValue,
                                                &sErrors ),
                       sResult, &sErrors );
    }
    if( sLeft.setHex( sFirst ) == false )
    {
        return "BAD";
    }
    if( sOp == "double" || sOp == "real" )
    {
        // the operator library's comparison of a NUMERIC with a native number
        stlUInt64 sBits = std::strtoull( sSecond.c_str(), nullptr, 16 );
        stlBool   sLess;
        stlBool   sLessEqual;
        stlBool   sEqual;
        if( sOp == "double" )
        {
            stlFloat64 sDouble;
            std::memcpy( &sDouble, &sBits, sizeof( sDouble ) );
            sLess      = dtlIsLessThanNumericToDouble_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sDouble );
            sLessEqual = dtlIsLessThanEqualNumericToDouble_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sDouble );
            sEqual     = dtlIsEqualNumericToDouble_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sDouble );
        }
        else
        {
            stlUInt32  sBits32 = static_cast<stlUInt32>( sBits );
            stlFloat32 sReal;
            std::memcpy( &sReal, &sBits32, sizeof( sReal ) );
            sLess      = dtlIsLessThanNumericToReal_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sReal );
            sLessEqual = dtlIsLessThanEqualNumericToReal_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sReal );
            sEqual     = dtlIsEqualNumericToReal_STATIC( sLeft.mBytes, sLeft.mValue.mLength, sReal );
        }
        return std::string( sLess ? "1" : "0" ) + ( sLessEqual ? "1" : "0" ) + ( sEqual ? "1" : "0" );
    }
    if( sOp == "round" )
    {
        return answer( dtfNumericRounding( &sLeft.mValue, std::atoi( sSecond.c_str() ), &sResult.mValue, &sErrors ),
                       sResult, &sErrors );
    }
    if( sRight.setHex( sSecond ) == false )
    {
        return "BAD";
    }
    stlStatus ( *sFunc )( dtlDataValue *, dtlDataValue *, dtlDataValue *, stlErrorStack * ) =
        ( sOp == "add" ) ? dtfNumericAddition :
        ( sOp == "sub" ) ? dtfNumericSubtraction :
        ( sOp == "mul" ) ? dtfNumericMultiplication :
        ( sOp == "div" ) ? dtfNumericDivision : nullptr;
    if( sFunc == nullptr )
    {
        return "BAD";
    }
    return answer( sFunc( &sLeft.mValue, &sRight.mValue, &sResult.mValue, &sErrors ), sResult, &sErrors );
}

} // namespace

int main()
{
    std::string sLine;
    while( std::getline( std::cin, sLine ) )
    {
        std::cout << run( sLine ) << '\n';
    }
    return 0;
}
