/*
 * pg_library: the data-type layer as the PostgreSQL module calls it
 * (test/peer/pglibrary/vpgTypes.cpp), with what a client may send a backend:
 * the text of a value of any of the module's types and modifiers, a wire
 * image, a cast, a comparison, a hash, arithmetic, a modifier's words, the
 * combination of two NUMBERs' precisions and scales, and a datetime or interval
 * made from the fields PostgreSQL's server breaks its own into.
 * Nothing may abort, and:
 *   - an image taken by receive is sent back as the very same bytes;
 *   - the order of two values agrees with their comparison operators, and
 *     swapping them reverses it;
 *   - two values a family finds equal hash alike.
 *
 * Input: byte 0 picks the operation, bytes 1.. the types and modifiers, the
 * rest the values (two of them split at the first 0x1F byte).
 */
#include <cstring>
#include <vector>

#include <fuzzSupport.h>
#include <vpgTypes.h>

namespace
{

/* modifiers each type is tried with: -1 (none) and the layouts of vpgTypes.cpp */
const stlInt32 NUMBER_MODS[] = { -1, ( 10 << 8 ) | ( 2 + 128 ), ( 38 << 8 ) | 128, ( 5 << 8 ) | ( -2 + 128 ),
                                 ( 3 << 8 ) | ( 6 + 128 ), 0x100000 | 10, 0x100000 | 126 };
const stlInt32 LENGTH_MODS[] = { -1, 1, 5, 40, 4000, 0x100000 | 3 };
const stlInt32 OCTET_MODS[] = { -1, 1, 4, 2000 };
const stlInt32 FRACTION_MODS[] = { -1, 0, 3, 6 };
const stlInt32 YM_MODS[] = { -1, ( 7 << 8 ) | ( 2 << 4 ), ( 1 << 8 ) | ( 6 << 4 ), ( 2 << 8 ) | ( 3 << 4 ) };
const stlInt32 DS_MODS[] = { -1, ( 10 << 8 ) | ( 2 << 4 ) | 6, ( 3 << 8 ) | ( 4 << 4 ), ( 6 << 8 ) | ( 6 << 4 ) | 6,
                             ( 13 << 8 ) | ( 2 << 4 ) | 3, ( 8 << 8 ) | ( 2 << 4 ) };

stlInt32 PickTypmod( vpgType aType, uint8_t aByte )
{
    const stlChar * sKind = gVpgTypes[aType].mTypmod;
    auto sPick = [aByte]( const stlInt32 * aMods, size_t aCount ) { return aMods[aByte % aCount]; };

    if( sKind == NULL )
    {
        return -1;
    }
    if( std::strcmp( sKind, "number" ) == 0 ) return sPick( NUMBER_MODS, sizeof( NUMBER_MODS ) / 4 );
    if( std::strcmp( sKind, "length" ) == 0 ) return sPick( LENGTH_MODS, sizeof( LENGTH_MODS ) / 4 );
    if( std::strcmp( sKind, "octets" ) == 0 ) return sPick( OCTET_MODS, sizeof( OCTET_MODS ) / 4 );
    if( std::strcmp( sKind, "fraction" ) == 0 ) return sPick( FRACTION_MODS, sizeof( FRACTION_MODS ) / 4 );
    if( std::strcmp( sKind, "year_month" ) == 0 ) return sPick( YM_MODS, sizeof( YM_MODS ) / 4 );
    return sPick( DS_MODS, sizeof( DS_MODS ) / 4 );
}

/* A value held in its own buffer. */
struct Held
{
    std::vector<stlInt64> mRoom;
    vpgValue              mValue;
    bool                  mOk = false;
};

/* A value of a type read from text: the module's types by their input, PostgreSQL's by their image. */
void ReadValue( vpgType aType, stlInt32 aTypmod, const std::vector<char> & aText, Held * aHeld )
{
    stlErrorStack sErrorStack;
    stlInt64      sLength = 0;
    stlInt64      sRoom;

    STL_INIT_ERROR_STACK( &sErrorStack );
    aHeld->mOk = false;
    if( aType >= VPG_OWN_COUNT )
    {
        /* a partner's bytes as they come: an integer's image, a text, a number literal's text */
        aHeld->mRoom.assign( aText.size() / 8 + 2, 0 );
        if( !aText.empty() )
        {
            std::memcpy( aHeld->mRoom.data(), aText.data(), aText.size() );
        }
        sLength = (stlInt64)aText.size();
        if( gVpgTypes[aType].mLength > 0 )
        {
            sLength = gVpgTypes[aType].mLength;
        }
        aHeld->mValue = { aType, -1, aHeld->mRoom.data(), sLength };
        aHeld->mOk = true;
        return;
    }
    sRoom = vpgInputRoom( aType, aTypmod, (stlInt64)aText.size() );
    aHeld->mRoom.assign( sRoom / 8 + 2, 0 );
    if( vpgInput( aType, aTypmod, aText.data(), (stlInt64)aText.size(), aHeld->mRoom.data(), sRoom, &sLength,
                  &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength <= sRoom );
        aHeld->mValue = { aType, aTypmod, aHeld->mRoom.data(), sLength };
        aHeld->mOk = true;
    }
}

void Render( const vpgValue * aValue )
{
    stlErrorStack     sErrorStack;
    stlInt64          sRoom = vpgOutputRoom( aValue );
    std::vector<char> sText( (size_t)sRoom + 1 );
    stlInt64          sLength = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgOutput( aValue, sText.data(), sRoom, &sLength, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength < sRoom );
    }
}

void Receive( vpgType aType, stlInt32 aTypmod, const std::vector<char> & aWire )
{
    stlErrorStack         sErrorStack;
    stlInt64              sRoom = vpgReceiveRoom( aType, aTypmod, (stlInt64)aWire.size() );
    std::vector<stlInt64> sImage( (size_t)sRoom / 8 + 2 );
    stlInt64              sLength = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgReceive( aType, aTypmod, aWire.data(), (stlInt64)aWire.size(), sImage.data(), sRoom, &sLength,
                    &sErrorStack ) != STL_SUCCESS )
    {
        return;
    }
    FUZZ_CHECK( sLength >= 0 && sLength <= sRoom );
    vpgValue          sValue = { aType, aTypmod, sImage.data(), sLength };
    std::vector<char> sBack( (size_t)sLength + 1 );
    Render( &sValue );
    vpgSend( &sValue, sBack.data() );
    if( aTypmod < 0 )
    {
        /* taken as it came: it goes back as it came */
        FUZZ_CHECK( sLength == (stlInt64)aWire.size() );
        FUZZ_CHECK( aWire.empty() || std::memcmp( sBack.data(), aWire.data(), aWire.size() ) == 0 );
    }
}

void Compare( const vpgValue * aLeft, const vpgValue * aRight )
{
    stlErrorStack sErrorStack;
    stlBool       sTruth[6] = { 0 };
    stlInt32      sOrder = 0;
    stlInt32      sReversed = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    for( stlInt32 i = 0; i < 6; i++ )
    {
        if( vpgCompare( aLeft, aRight, i, &sTruth[i], &sErrorStack ) != STL_SUCCESS )
        {
            return;
        }
    }
    FUZZ_CHECK( vpgOrder( aLeft, aRight, &sOrder, &sErrorStack ) == STL_SUCCESS );
    FUZZ_CHECK( ( sOrder < 0 ) == ( sTruth[VPG_OP_LT] != 0 ) );
    FUZZ_CHECK( ( sOrder == 0 ) == ( sTruth[VPG_OP_EQ] != 0 ) );
    FUZZ_CHECK( ( sOrder > 0 ) == ( sTruth[VPG_OP_GT] != 0 ) );
    FUZZ_CHECK( ( sTruth[VPG_OP_NE] != 0 ) == ( sTruth[VPG_OP_EQ] == 0 ) );
    FUZZ_CHECK( ( sTruth[VPG_OP_LE] != 0 ) == ( sOrder <= 0 ) );
    FUZZ_CHECK( ( sTruth[VPG_OP_GE] != 0 ) == ( sOrder >= 0 ) );
    if( vpgOrder( aRight, aLeft, &sReversed, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sReversed == -sOrder );
    }
    if( aLeft->mType == aRight->mType )
    {
        /* a sort's two roads to the order of two images, the one for tied keys asking equality first */
        vpgPair sPair;
        if( vpgPreparePair( aLeft->mType, aRight->mType, &sPair, &sErrorStack ) == STL_SUCCESS && sPair.mDirect &&
            vpgIsImageLength( sPair.mLeftType, aLeft->mLength ) &&
            vpgIsImageLength( sPair.mRightType, aRight->mLength ) )
        {
            dtlDataValue sLeft = { sPair.mLeftType, (stlInt32)aLeft->mLength, aLeft->mLength, (void *)aLeft->mData };
            dtlDataValue sRight = { sPair.mRightType, (stlInt32)aRight->mLength, aRight->mLength,
                                    (void *)aRight->mData };
            FUZZ_CHECK( vpgOrderImages( &sPair, &sLeft, &sRight, &sErrorStack ) == sOrder );
            FUZZ_CHECK( vpgOrderTiedImages( &sPair, &sLeft, &sRight, &sErrorStack ) == sOrder );
        }
    }
}

/* Values a family finds equal hash alike: the families' hash keys of two equal values are the same bytes. */
void Hash( const vpgValue * aLeft, const vpgValue * aRight )
{
    stlErrorStack  sErrorStack;
    const stlChar * sLeftFamily = gVpgTypes[aLeft->mType].mFamily;
    const stlChar * sRightFamily = gVpgTypes[aRight->mType].mFamily;
    stlBool        sEqual = STL_FALSE;
    alignas( 8 ) stlUInt8 sLeftRoom[VPG_SMALL_ROOM];
    alignas( 8 ) stlUInt8 sRightRoom[VPG_SMALL_ROOM];
    const void   * sLeftKey = NULL;
    const void   * sRightKey = NULL;
    stlInt64       sLeftLength = 0;
    stlInt64       sRightLength = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( sLeftFamily == NULL || sRightFamily == NULL || std::strcmp( sLeftFamily, sRightFamily ) != 0 ||
        vpgCompare( aLeft, aRight, VPG_OP_EQ, &sEqual, &sErrorStack ) != STL_SUCCESS || !sEqual )
    {
        return;
    }
    if( vpgHashKey( aLeft, STL_FALSE, sLeftRoom, &sLeftKey, &sLeftLength, &sErrorStack ) != STL_SUCCESS ||
        vpgHashKey( aRight, STL_FALSE, sRightRoom, &sRightKey, &sRightLength, &sErrorStack ) != STL_SUCCESS )
    {
        return;
    }
    FUZZ_CHECK( sLeftLength == sRightLength );
    FUZZ_CHECK( std::memcmp( sLeftKey, sRightKey, (size_t)sLeftLength ) == 0 );
}

void Cast( const vpgValue * aSource, vpgType aTarget, stlInt32 aTypmod )
{
    stlErrorStack         sErrorStack;
    stlInt64              sRoom = vpgCastRoom( aSource, aTarget, aTypmod );
    std::vector<stlInt64> sResult( (size_t)sRoom / 8 + 2 );
    stlInt64              sLength = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCast( aSource, aTarget, aTypmod, sResult.data(), sRoom, &sLength, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength <= sRoom );
        if( aTarget < VPG_OWN_COUNT )
        {
            vpgValue sValue = { aTarget, aTypmod, sResult.data(), sLength };
            Render( &sValue );
        }
    }
    /* the same value assigned to a column (a text into a binary type read as its hexadecimal text) */
    sRoom = vpgAssignRoom( aSource, aTarget, aTypmod );
    sResult.assign( (size_t)sRoom / 8 + 2, 0 );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgAssign( aSource, aTarget, aTypmod, sResult.data(), sRoom, &sLength, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength >= 0 && sLength <= sRoom );
        if( aTarget < VPG_OWN_COUNT )
        {
            vpgValue sValue = { aTarget, aTypmod, sResult.data(), sLength };
            Render( &sValue );
        }
    }
}

void Arithmetic( uint8_t aWhich, const vpgValue * aLeft, const vpgValue * aRight )
{
    static const stlChar sOperators[] = { '+', '-', '*', '/' };
    stlErrorStack         sErrorStack;
    stlInt32              sCount = 0;
    const vpgCatalogRow * sRows = vpgCatalog( &sCount );
    alignas( 8 ) stlUInt8 sResult[VPG_SMALL_ROOM];
    stlInt64              sLength = 0;

    STL_INIT_ERROR_STACK( &sErrorStack );
    /* only what the catalogue declares: the operator of these two types, or the negation of the first */
    for( stlInt32 i = 0; i < sCount; i++ )
    {
        const vpgCatalogRow * sRow = &sRows[i];
        bool sUnary = ( aWhich & 4 ) != 0;
        if( std::strcmp( sRow->mKind, "operator" ) != 0 || sRow->mName[0] != sOperators[aWhich % 4] )
        {
            continue;
        }
        if( sUnary ? ( sRow->mLeft == VPG_NO_TYPE && sRow->mRight == aLeft->mType && sRow->mName[0] == '-' ) :
                     ( sRow->mLeft == aLeft->mType && sRow->mRight == aRight->mType ) )
        {
            if( vpgArithmetic( sRow->mName[0], aLeft, sUnary ? NULL : aRight, sRow->mResult, sResult,
                               sizeof( sResult ), &sLength, &sErrorStack ) == STL_SUCCESS )
            {
                vpgValue sValue = { sRow->mResult, -1, sResult, sLength };
                FUZZ_CHECK( sLength > 0 && sLength <= (stlInt64)sizeof( sResult ) );
                Render( &sValue );
            }
            return;
        }
    }
}

void TypmodWords( vpgType aType, const std::vector<char> & aText )
{
    std::vector<std::string>       sWords( 1 );
    std::vector<const stlChar *>   sPointers;
    stlErrorStack                  sErrorStack;
    stlInt32                       sTypmod = -1;
    stlChar                        sOut[64];

    for( char sChar : aText )
    {
        if( sChar == ',' )
        {
            sWords.emplace_back();
        }
        else if( sChar != '\0' )
        {
            sWords.back() += sChar;
        }
    }
    for( const std::string & sWord : sWords )
    {
        sPointers.push_back( sWord.c_str() );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgTypmodIn( aType, (stlInt32)sPointers.size(), sPointers.data(), &sTypmod, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sTypmod >= 0 );
        vpgTypmodOut( aType, sTypmod, sOut, sizeof( sOut ) );
    }
}

/*
 * Two NUMBERs' precisions and scales as a client may give them (any 32-bit numbers): combined, or refused;
 * a combination's precision is within the NUMBER's widest.
 */
void NumberCombination( const uint8_t * aData, size_t aSize )
{
    stlInt32      sArgs[4] = { 0, 0, 0, 0 };
    stlInt64      sPrecision = 0;
    stlInt64      sScale = 0;
    stlErrorStack sErrorStack;

    std::memcpy( sArgs, aData, aSize < sizeof( sArgs ) ? aSize : sizeof( sArgs ) );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgNumberCombination( sArgs[0], sArgs[1], sArgs[2], sArgs[3], &sPrecision, &sScale, &sErrorStack ) ==
        STL_SUCCESS )
    {
        FUZZ_CHECK( sPrecision <= 38 );
    }
}

/*
 * Two character types' kinds, lengths and units as a client may give them (any 32-bit lengths): combined into
 * one of their lengths, counted in octets only where both count octets, varying unless they are alike.
 */
void CharacterCombination( const uint8_t * aData, size_t aSize )
{
    stlInt32      sLengths[2] = { 0, 0 };
    uint8_t       sFlags = ( aSize > 0 ) ? aData[0] : 0;
    stlBool       sVarying = STL_FALSE;
    stlInt64      sLength = 0;
    stlBool       sOctets = STL_FALSE;
    stlErrorStack sErrorStack;

    if( aSize > 1 )
    {
        std::memcpy( sLengths, aData + 1, aSize - 1 < sizeof( sLengths ) ? aSize - 1 : sizeof( sLengths ) );
    }
    stlBool sFirstVarying = ( sFlags & 1 ) ? STL_TRUE : STL_FALSE;
    stlBool sFirstOctets = ( sFlags & 2 ) ? STL_TRUE : STL_FALSE;
    stlBool sSecondVarying = ( sFlags & 4 ) ? STL_TRUE : STL_FALSE;
    stlBool sSecondOctets = ( sFlags & 8 ) ? STL_TRUE : STL_FALSE;
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCharacterCombination( sFirstVarying, sLengths[0], sFirstOctets, sSecondVarying, sLengths[1], sSecondOctets,
                                 &sVarying, &sLength, &sOctets, &sErrorStack ) == STL_SUCCESS )
    {
        FUZZ_CHECK( sLength == sLengths[0] || sLength == sLengths[1] );
        FUZZ_CHECK( sLength >= sLengths[0] && sLength >= sLengths[1] );
        FUZZ_CHECK( sOctets == ( sFirstOctets && sSecondOctets ) );
        FUZZ_CHECK( sVarying == ( sFirstVarying || sSecondVarying || sLengths[0] != sLengths[1] ||
                                  sFirstOctets != sSecondOctets ) );
    }
}

/*
 * A DATE, TIME, TIMESTAMP or interval made from fields as PostgreSQL's server hands them (any numbers): made
 * within its image's room, or refused; a value made renders.
 */
void FromFields( const uint8_t * aData, size_t aSize )
{
    static const vpgType sTargets[] = { VPG_DATE, VPG_TIME, VPG_TIMESTAMP, VPG_INTERVAL_YM, VPG_INTERVAL_DS };
    vpgType       sTarget = sTargets[( aSize > 0 ? aData[0] : 0 ) % 5];
    stlInt32      sTypmod = PickTypmod( sTarget, aSize > 1 ? aData[1] : 0 );
    vpgFields     sFields;
    alignas( 8 ) stlUInt8 sImage[VPG_SMALL_ROOM];
    stlInt64      sLength = 0;
    stlErrorStack sErrorStack;

    std::memset( &sFields, 0, sizeof( sFields ) );
    if( aSize > 2 )
    {
        std::memcpy( &sFields, aData + 2, aSize - 2 < sizeof( sFields ) ? aSize - 2 : sizeof( sFields ) );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgFromFields( sTarget, sTypmod, &sFields, sImage, sizeof( sImage ), &sLength, &sErrorStack ) == STL_SUCCESS )
    {
        vpgValue sValue = { sTarget, sTypmod, sImage, sLength };

        FUZZ_CHECK( sLength > 0 && sLength <= (stlInt64)sizeof( sImage ) );
        Render( &sValue );
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static bool sStarted = false;
    if( !sStarted )
    {
        stlErrorStack sErrorStack;
        STL_INIT_ERROR_STACK( &sErrorStack );
        FUZZ_CHECK( vpgInitialize( &sErrorStack ) == STL_SUCCESS );
        sStarted = true;
    }
    if( aSize < 5 )
    {
        return 0;
    }
    uint8_t  sOperation = aData[0] % 10;
    vpgType  sLeftType = aData[1] % VPG_TYPE_COUNT;
    vpgType  sRightType = aData[2] % VPG_TYPE_COUNT;
    stlInt32 sLeftMod = PickTypmod( sLeftType, aData[3] );
    stlInt32 sRightMod = PickTypmod( sRightType, aData[4] );
    const char * sRest = (const char *)aData + 5;
    size_t       sRestSize = aSize - 5;
    const char * sSplit = (const char *)std::memchr( sRest, 0x1F, sRestSize );
    std::vector<char> sFirst( sRest, sSplit != NULL ? sSplit : sRest + sRestSize );
    std::vector<char> sSecond( sSplit != NULL ? sSplit + 1 : sRest + sRestSize, sRest + sRestSize );
    Held         sLeft;
    Held         sRight;

    if( sOperation == 0 || sOperation == 1 )
    {
        /* a value's text, and its rendering */
        sLeftType %= VPG_OWN_COUNT;
        ReadValue( sLeftType, PickTypmod( sLeftType, aData[3] ), sFirst, &sLeft );
        if( sLeft.mOk )
        {
            Render( &sLeft.mValue );
        }
        return 0;
    }
    if( sOperation == 2 )
    {
        Receive( sLeftType % VPG_OWN_COUNT, PickTypmod( sLeftType % VPG_OWN_COUNT, aData[3] ), sFirst );
        return 0;
    }
    if( sOperation == 6 )
    {
        TypmodWords( sLeftType % VPG_OWN_COUNT, sFirst );
        return 0;
    }
    if( sOperation == 7 )
    {
        NumberCombination( aData + 1, aSize - 1 );
        return 0;
    }
    if( sOperation == 8 )
    {
        CharacterCombination( aData + 1, aSize - 1 );
        return 0;
    }
    if( sOperation == 9 )
    {
        FromFields( aData + 1, aSize - 1 );
        return 0;
    }
    ReadValue( sLeftType, sLeftMod, sFirst, &sLeft );
    ReadValue( sRightType, sRightMod, sSecond, &sRight );
    if( !sLeft.mOk )
    {
        return 0;
    }
    switch( sOperation )
    {
        case 3:
            Cast( &sLeft.mValue, sRightType, sRightMod );
            break;
        case 4:
            /* the module compares only what meets in comparisons (never PostgreSQL's floating point) */
            if( sRight.mOk && gVpgTypes[sLeftType].mCompared && gVpgTypes[sRightType].mCompared )
            {
                Compare( &sLeft.mValue, &sRight.mValue );
                Hash( &sLeft.mValue, &sRight.mValue );
            }
            break;
        default:
            if( sRight.mOk )
            {
                Arithmetic( aData[2] >> 5, &sLeft.mValue, &sRight.mValue );
            }
            break;
    }
    return 0;
}
