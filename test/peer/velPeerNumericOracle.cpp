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
 *
 *     state CODE                    ->  the SQLSTATE of a data-type layer's code
 *
 * Lines with tabs take typed values, each a KIND (NAME:PRECISION:SCALE:INDICATOR[:UNIT], NAME one of the
 * layer's names below, NA for a precision or scale not applicable, the indicator a number, the length unit
 * 1 characters or 2 octets, octets when not given) and its text
 * as the type's setter reads it (a REAL or DOUBLE also as 0x and its IEEE bits):
 *
 *     set  KIND TEXT               ->  OK and the value rendered by its type, or ERR<code>
 *     cmp  KIND TEXT KIND TEXT     ->  six digits 0/1 for = <> < <= > >= as the comparison table
 *                                      decides them, NONE for a pair it does not compare
 *     cast KIND TEXT KIND          ->  OK and the cast's result rendered, ERR<code>, or NONE
 *     cmpr KIND TEXT KIND TEXT     ->  six digits as cmp, the two values first converted to the pair of types
 *                                      the comparison resolution names for typed operands (both keeping
 *                                      their types); ERR<code> for a value or a pair it refuses
 *     comb KIND KIND               ->  the KIND the result-type combination makes of the two (a CASE's or a
 *                                      UNION's results; its length unit where it has one), ERR<code> for a
 *                                      pair it refuses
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
#include <dtlFunction.h>
#include <map>
#include <vector>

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
    if( sOp == "state" )
    {
        stlChar sState[8] = { 0 };
        stlMakeSqlState( stlToExternalErrorCode( std::atoi( sFirst.c_str() ) ), sState );
        return sState;
    }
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

// ------------------------------------------------------------------ typed values

const std::map<std::string, dtlDataType> gTypes =
{
    { "BOOLEAN", DTL_TYPE_BOOLEAN }, { "SMALLINT", DTL_TYPE_NATIVE_SMALLINT },
    { "INTEGER", DTL_TYPE_NATIVE_INTEGER }, { "BIGINT", DTL_TYPE_NATIVE_BIGINT },
    { "REAL", DTL_TYPE_NATIVE_REAL }, { "DOUBLE", DTL_TYPE_NATIVE_DOUBLE }, { "FLOAT", DTL_TYPE_FLOAT },
    { "NUMBER", DTL_TYPE_NUMBER }, { "CHAR", DTL_TYPE_CHAR }, { "VARCHAR", DTL_TYPE_VARCHAR },
    { "LONGVARCHAR", DTL_TYPE_LONGVARCHAR }, { "BINARY", DTL_TYPE_BINARY }, { "VARBINARY", DTL_TYPE_VARBINARY },
    { "LONGVARBINARY", DTL_TYPE_LONGVARBINARY }, { "DATE", DTL_TYPE_DATE }, { "TIME", DTL_TYPE_TIME },
    { "TIMESTAMP", DTL_TYPE_TIMESTAMP }, { "TIMETZ", DTL_TYPE_TIME_WITH_TIME_ZONE },
    { "TIMESTAMPTZ", DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE }, { "IYM", DTL_TYPE_INTERVAL_YEAR_TO_MONTH },
    { "IDS", DTL_TYPE_INTERVAL_DAY_TO_SECOND }
};

// the session the layer's setters and renderers ask: UTF-8, UTC, the datetime forms the driver reads
dtlCharacterSetID sessionCharSet( void * ) { return DTL_UTF8; }
stlInt32 sessionGmtOffset( void * ) { return 0; }
stlStatus sessionRealloc( void *, stlInt32, void **, stlErrorStack * ) { return STL_FAILURE; }
stlStatus sessionReallocAndMove( void *, dtlDataValue *, stlInt32, stlErrorStack * ) { return STL_FAILURE; }
dtlDateTimeFormatInfo * sessionDate( void * ) { return gDtlNLSDateFormatInfoForODBC; }
dtlDateTimeFormatInfo * sessionTime( void * ) { return gDtlNLSTimeFormatInfoForODBC; }
dtlDateTimeFormatInfo * sessionTimeTz( void * ) { return gDtlNLSTimeWithTimeZoneFormatInfoForODBC; }
dtlDateTimeFormatInfo * sessionTimestamp( void * ) { return gDtlNLSTimestampFormatInfoForODBC; }
dtlDateTimeFormatInfo * sessionTimestampTz( void * ) { return gDtlNLSTimestampWithTimeZoneFormatInfoForODBC; }

dtlFuncVector gVector = [] {
    dtlFuncVector sVector{};
    sVector.mGetCharSetIDFunc = sessionCharSet;
    sVector.mGetGMTOffsetFunc = sessionGmtOffset;
    sVector.mReallocLongVaryingMemFunc = sessionRealloc;
    sVector.mReallocAndMoveLongVaryingMemFunc = sessionReallocAndMove;
    sVector.mGetDateFormatInfoFunc = sessionDate;
    sVector.mGetTimeFormatInfoFunc = sessionTime;
    sVector.mGetTimeWithTimeZoneFormatInfoFunc = sessionTimeTz;
    sVector.mGetTimestampFormatInfoFunc = sessionTimestamp;
    sVector.mGetTimestampWithTimeZoneFormatInfoFunc = sessionTimestampTz;
    return sVector;
}();

// a value of any type with room for the longest one the oracle is given
struct velTyped
{
    dtlDataValue     mValue;
    dtlDataTypeAttr  mAttr;
    std::vector<stlInt64> mRoom = std::vector<stlInt64>( 8192 );

    // false for a kind it cannot read
    bool setKind( const std::string & aKind )
    {
        std::vector<std::string> sParts;
        std::istringstream       sIn( aKind );
        std::string              sPart;
        while( std::getline( sIn, sPart, ':' ) )
        {
            sParts.push_back( sPart );
        }
        if( ( sParts.size() != 4 && sParts.size() != 5 ) || gTypes.count( sParts[0] ) == 0 )
        {
            return false;
        }
        auto sNumber = []( const std::string & aText ) {
            return aText == "NA" ? DTL_NOT_APPLICABLE : std::strtoll( aText.c_str(), nullptr, 10 );
        };
        mAttr.mPrecision = sNumber( sParts[1] );
        mAttr.mScale = sNumber( sParts[2] );
        mAttr.mStringLengthUnit = ( sParts.size() == 5 ) ? static_cast<dtlStringLengthUnit>( std::atoi( sParts[4].c_str() ) ) :
                                                            DTL_STRING_LENGTH_UNIT_OCTETS;
        mAttr.mIntervalIndicator = static_cast<dtlIntervalIndicator>( std::atoi( sParts[3].c_str() ) );
        dtlInitDataValue( gTypes.at( sParts[0] ), static_cast<stlInt32>( mRoom.size() * sizeof( stlInt64 ) ),
                          &mValue );
        mValue.mValue = mRoom.data();
        return true;
    }

    stlStatus setText( const std::string & aText, stlErrorStack * aErrors )
    {
        if( ( mValue.mType == DTL_TYPE_NATIVE_DOUBLE || mValue.mType == DTL_TYPE_NATIVE_REAL ) &&
            aText.rfind( "0x", 0 ) == 0 )
        {
            // the exact IEEE value, which no decimal text need reach
            stlUInt64 sBits = std::strtoull( aText.c_str() + 2, nullptr, 16 );
            if( mValue.mType == DTL_TYPE_NATIVE_DOUBLE )
            {
                std::memcpy( mValue.mValue, &sBits, 8 );
                mValue.mLength = 8;
            }
            else
            {
                stlUInt32 sBits32 = static_cast<stlUInt32>( sBits );
                std::memcpy( mValue.mValue, &sBits32, 4 );
                mValue.mLength = 4;
            }
            return STL_SUCCESS;
        }
        stlBool sInfo = STL_FALSE;
        return dtlSetValueFromString( mValue.mType, aText.c_str(), static_cast<stlInt64>( aText.size() ),
                                      mAttr.mPrecision, mAttr.mScale, mAttr.mStringLengthUnit,
                                      mAttr.mIntervalIndicator, mValue.mBufferSize, &mValue, &sInfo,
                                      &gVector, nullptr, &gVector, nullptr, aErrors );
    }

    std::string render( stlErrorStack * aErrors )
    {
        std::vector<char> sText( 16384 );
        stlInt64          sLength = 0;
        if( mValue.mType == DTL_TYPE_BINARY || mValue.mType == DTL_TYPE_VARBINARY ||
            mValue.mType == DTL_TYPE_LONGVARBINARY )
        {
            std::string sOut;
            char sByte[3];
            for( stlInt64 i = 0; i < mValue.mLength; i++ )
            {
                std::snprintf( sByte, sizeof( sByte ), "%02X", static_cast<stlUInt8 *>( mValue.mValue )[i] );
                sOut += sByte;
            }
            return "OK\t" + sOut;
        }
        if( dtlToStringDataValue( &mValue, mAttr.mPrecision, mAttr.mScale, static_cast<stlInt64>( sText.size() ),
                                  sText.data(), &sLength, &gVector, nullptr, aErrors ) != STL_SUCCESS )
        {
            return "ERR" + std::to_string( stlGetLastErrorCode( aErrors ) );
        }
        return "OK\t" + std::string( sText.data(), static_cast<size_t>( sLength ) );
    }
};

std::string error( stlErrorStack * aErrors )
{
    return "ERR" + std::to_string( stlGetLastErrorCode( aErrors ) );
}

// an operand converted to the type the resolution names, with that type's default attributes (an interval
// compared with another type under the interval's own indicator)
bool convertOperand( velTyped & aValue, dtlDataType aTarget, dtlIntervalIndicator aIndicator, velTyped & aRoom,
                     stlErrorStack * aErrors )
{
    if( aValue.mValue.mType == aTarget )
    {
        return true;
    }
    const dtlFuncDataTypeInfo & sDefault = gResultDataTypeDef[aTarget];
    dtlDataTypeAttr sAttrs[2] = { aValue.mAttr, { sDefault.mPrecision, sDefault.mScale, sDefault.mStringLengthUnit,
                                                  aIndicator != DTL_INTERVAL_INDICATOR_NA ? aIndicator :
                                                                                            sDefault.mIntervalIndicator } };
    dtlDataValue  * sArgs[1] = { &aValue.mValue };
    dtlInitDataValue( aTarget, static_cast<stlInt32>( aRoom.mRoom.size() * sizeof( stlInt64 ) ), &aRoom.mValue );
    aRoom.mValue.mValue = aRoom.mRoom.data();
    aRoom.mAttr = sAttrs[1];
    dtlBuiltInFunc sFunc = dtlCastFunctionList[aValue.mValue.mType][aTarget];
    if( sFunc == nullptr )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CONVERSION_NOT_APPLICABLE, NULL, aErrors,
                      dtlDataTypeName[aValue.mValue.mType], dtlDataTypeName[aTarget] );
        return false;
    }
    return sFunc( 2, sArgs, &aRoom.mValue, sAttrs, &gVector, nullptr, aErrors ) == STL_SUCCESS;
}

std::string resolvedCompare( velTyped & aLeft, velTyped & aRight, stlErrorStack * aErrors )
{
    const dtlCompArgType * sConv = nullptr;
    velTyped               sLeftRoom;
    velTyped               sRightRoom;
    dtlIntervalIndicator   sIndicator = DTL_INTERVAL_INDICATOR_NA;
    auto sIsInterval = []( dtlDataType aType ) {
        return aType == DTL_TYPE_INTERVAL_YEAR_TO_MONTH || aType == DTL_TYPE_INTERVAL_DAY_TO_SECOND;
    };

    if( dtlGetCompareConversionInfo( 1, 1, aLeft.mValue.mType, aRight.mValue.mType, &sConv, aErrors ) !=
        STL_SUCCESS )
    {
        return error( aErrors );
    }
    if( sConv->mLeftType == sConv->mRightType && sIsInterval( sConv->mLeftType ) )
    {
        if( aLeft.mValue.mType == sConv->mLeftType && aRight.mValue.mType != sConv->mLeftType )
        {
            sIndicator = aLeft.mAttr.mIntervalIndicator;
        }
        else if( !sIsInterval( aLeft.mValue.mType ) && sIsInterval( aRight.mValue.mType ) )
        {
            sIndicator = aRight.mAttr.mIntervalIndicator;
        }
    }
    if( !convertOperand( aLeft, sConv->mLeftType, sIndicator, sLeftRoom, aErrors ) ||
        !convertOperand( aRight, sConv->mRightType, sIndicator, sRightRoom, aErrors ) )
    {
        return error( aErrors );
    }
    velTyped & sL = ( aLeft.mValue.mType == sConv->mLeftType ) ? aLeft : sLeftRoom;
    velTyped & sR = ( aRight.mValue.mType == sConv->mRightType ) ? aRight : sRightRoom;
    std::string sOut;
    for( stlInt32 sOper = 0; sOper < DTL_COMP_OPER_COUNT; sOper++ )
    {
        dtlBuiltInFunc  sFunc = dtlCompOperArg2FuncList[sConv->mLeftType][sConv->mRightType][sOper];
        dtlDataValue  * sArgs[2] = { &sL.mValue, &sR.mValue };
        dtlDataTypeAttr sAttrs[2] = { sL.mAttr, sR.mAttr };
        stlBool         sTruth = STL_FALSE;
        dtlDataValue    sResult = { DTL_TYPE_BOOLEAN, 1, 0, &sTruth };
        if( sFunc == nullptr || sFunc( 2, sArgs, &sResult, sAttrs, &gVector, nullptr, aErrors ) != STL_SUCCESS )
        {
            return sFunc == nullptr ? "NONE" : error( aErrors );
        }
        sOut += sTruth ? "1" : "0";
    }
    return sOut;
}

// comb KIND KIND: the KIND of the two types' result-type combination
std::string combined( const std::vector<std::string> & aFields, stlErrorStack * aErrors )
{
    velTyped sLeft;
    velTyped sRight;
    if( aFields.size() != 3 || sLeft.setKind( aFields[1] ) == false || sRight.setKind( aFields[2] ) == false )
    {
        return "BAD";
    }
    dtlFuncDataTypeInfo sFirst = { sLeft.mAttr.mPrecision, sLeft.mAttr.mScale, sLeft.mAttr.mStringLengthUnit,
                                   sLeft.mAttr.mIntervalIndicator, 0, 0 };
    dtlFuncDataTypeInfo sSecond = { sRight.mAttr.mPrecision, sRight.mAttr.mScale, sRight.mAttr.mStringLengthUnit,
                                    sRight.mAttr.mIntervalIndicator, 0, 0 };
    dtlFuncDataTypeInfo sResult;
    dtlDataType         sType;
    stlInt32            sRadix;
    if( dtlGetResultTypeCombination( sLeft.mValue.mType, &sFirst, sRight.mValue.mType, &sSecond, &sType, &sResult,
                                     &sRadix, aErrors ) != STL_SUCCESS )
    {
        return error( aErrors );
    }
    auto sNumber = []( stlInt64 aValue ) {
        return aValue == DTL_NOT_APPLICABLE ? std::string( "NA" ) : std::to_string( aValue );
    };
    for( const auto & sName : gTypes )
    {
        if( sName.second == sType )
        {
            bool sUnit = ( sResult.mStringLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ||
                         ( sResult.mStringLengthUnit == DTL_STRING_LENGTH_UNIT_OCTETS );
            return sName.first + ":" + sNumber( sResult.mPrecision ) + ":" + sNumber( sResult.mScale ) + ":" +
                   std::to_string( static_cast<int>( sResult.mIntervalIndicator ) ) +
                   ( sUnit ? ":" + std::to_string( static_cast<int>( sResult.mStringLengthUnit ) ) : "" );
        }
    }
    return "NONE";
}

std::string runTyped( const std::string & aLine )
{
    std::vector<std::string> sFields;
    size_t                   sStart = 0;
    while( true )
    {
        size_t sTab = aLine.find( '\t', sStart );
        sFields.push_back( aLine.substr( sStart, sTab == std::string::npos ? std::string::npos : sTab - sStart ) );
        if( sTab == std::string::npos )
        {
            break;
        }
        sStart = sTab + 1;
    }
    stlErrorStack sErrors;
    velTyped      sLeft;
    velTyped      sRight;
    STL_INIT_ERROR_STACK( &sErrors );
    const std::string & sOp = sFields[0];
    if( sOp == "comb" )
    {
        return combined( sFields, &sErrors );
    }
    size_t sWanted = ( sOp == "set" ) ? 3 : ( sOp == "cmp" || sOp == "cmpr" ) ? 5 : ( sOp == "cast" ) ? 4 : 0;
    if( sWanted == 0 || sFields.size() != sWanted || sLeft.setKind( sFields[1] ) == false ||
        ( sWanted > 3 && sRight.setKind( sFields[3] ) == false ) )
    {
        return "BAD";
    }
    if( sLeft.setText( sFields[2], &sErrors ) != STL_SUCCESS )
    {
        return error( &sErrors );
    }
    if( sOp == "set" )
    {
        return sLeft.render( &sErrors );
    }
    if( sOp == "cmpr" )
    {
        if( sRight.setText( sFields[4], &sErrors ) != STL_SUCCESS )
        {
            return error( &sErrors );
        }
        return resolvedCompare( sLeft, sRight, &sErrors );
    }
    if( sOp == "cmp" )
    {
        if( sRight.setText( sFields[4], &sErrors ) != STL_SUCCESS )
        {
            return error( &sErrors );
        }
        std::string sOut;
        for( stlInt32 sOper = 0; sOper < DTL_COMP_OPER_COUNT; sOper++ )
        {
            dtlBuiltInFunc  sFunc = dtlCompOperArg2FuncList[sLeft.mValue.mType][sRight.mValue.mType][sOper];
            dtlDataValue  * sArgs[2] = { &sLeft.mValue, &sRight.mValue };
            dtlDataTypeAttr sAttrs[2] = { sLeft.mAttr, sRight.mAttr };
            stlBool         sTruth = STL_FALSE;
            dtlDataValue    sResult = { DTL_TYPE_BOOLEAN, 1, 0, &sTruth };
            if( sFunc == nullptr )
            {
                return "NONE";
            }
            if( sFunc( 2, sArgs, &sResult, sAttrs, &gVector, nullptr, &sErrors ) != STL_SUCCESS )
            {
                return error( &sErrors );
            }
            sOut += sTruth ? "1" : "0";
        }
        return sOut;
    }
    dtlBuiltInFunc sFunc = dtlCastFunctionList[sLeft.mValue.mType][sRight.mValue.mType];
    if( sFunc == nullptr )
    {
        return "NONE";
    }
    // as CAST resolves it: a number and an interval meet only under a single field
    if( !dtlIsApplicableCast( sLeft.mValue.mType, sLeft.mAttr.mIntervalIndicator, sRight.mValue.mType,
                              sRight.mAttr.mIntervalIndicator ) )
    {
        return "ERR" + std::to_string( DTL_ERRCODE_CONVERSION_NOT_APPLICABLE );
    }
    dtlDataValue  * sArgs[1] = { &sLeft.mValue };
    dtlDataTypeAttr sAttrs[2] = { sLeft.mAttr, sRight.mAttr };
    if( sFunc( 2, sArgs, &sRight.mValue, sAttrs, &gVector, nullptr, &sErrors ) != STL_SUCCESS )
    {
        return error( &sErrors );
    }
    return sRight.render( &sErrors );
}

} // namespace

int main()
{
    if( dtlInitialize() != STL_SUCCESS )
    {
        std::cerr << "velPeerNumericOracle: the data-type layer did not start\n";
        return 1;
    }
    std::string sLine;
    while( std::getline( std::cin, sLine ) )
    {
        std::cout << ( sLine.find( '\t' ) != std::string::npos ? runTyped( sLine ) : run( sLine ) ) << '\n';
        std::cout.flush();
    }
    return 0;
}
