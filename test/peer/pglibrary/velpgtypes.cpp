/*
 * velpgtypes.cpp: the data-type layer's types as PostgreSQL base types.
 *
 * Types (schema vel_rules, named as the catalogue names them), and which of the
 * system's types PostgreSQL keeps by its own type instead:
 *
 *   system type                        kept as                        why
 *   NUMBER, FLOAT(p), DECIMAL          "NUMBER" (p,s) / (FLOAT,p)     20 base-100 digits, the library's rounding
 *   NATIVE_REAL, NATIVE_DOUBLE         "NATIVE_REAL", "NATIVE_DOUBLE" text of 6 and 15 digits, half away from
 *                                                                     zero into integers, met by NUMBER at those
 *                                                                     digits and by integers as floats
 *   CHARACTER(n)                       "CHARACTER" (n[,OCTETS])       keeps its blanks; blank-padded comparison
 *   CHARACTER VARYING(n), LONG         "CHARACTER VARYING" (n[,OCTETS]), a length beyond n refused, not cut;
 *                                      "CHARACTER LONG VARYING"       unpadded comparison
 *   BINARY(n), VARBINARY(n), LONG      "BINARY", "BINARY VARYING",    hexadecimal text; BINARY zero-padded and
 *                                      "BINARY LONG VARYING"          compared so
 *   DATE                               "DATE"                         a date and time of day in whole seconds
 *   TIME, TIMESTAMP (p)                "TIME WITHOUT TIME ZONE",      the default models' text, years before 1
 *                                      "TIMESTAMP WITHOUT TIME ZONE"  signed
 *   TIME/TIMESTAMP WITH TIME ZONE (p)  "TIME WITH TIME ZONE",         the zone kept; compared by the instant
 *                                      "TIMESTAMP WITH TIME ZONE"
 *   INTERVAL YEAR TO MONTH, DAY TO     "INTERVAL YEAR TO MONTH" (qualifier, leading), "INTERVAL DAY TO SECOND"
 *   SECOND                             (qualifier, leading, fraction): the qualifier kept in the value
 *   BOOLEAN                            boolean                        the same values, the same comparison
 *   NATIVE_SMALLINT/INTEGER/BIGINT     int2, int4, int8               the same values and comparison among
 *                                                                     themselves; they become a NUMBER implicitly
 *                                                                     (exactly, as the library meets them)
 *   CLOB, BLOB, ROWID                  (not here)
 *
 * PostgreSQL's text and bytea meet the character and binary types as a CHARACTER VARYING and a BINARY LONG
 * VARYING; its numeric literal becomes the NUMBER its text is, implicitly; its floating point is only
 * assigned (an implicit way beside its own would leave its integers' operators ambiguous).  The session is
 * UTF-8, UTC, with the default datetime models (dtlDef's ODBC formats).
 *
 * PostgreSQL calls in here through fmgr; every call hands its values to the
 * pure layer (vpgTypes.cpp), which returns plain bytes or an error stack.
 * PostgreSQL's errors unwind with longjmp: nothing in this file holds a C++
 * object with a destructor, and an error is raised only once the layer has
 * returned.
 */
extern "C" {
#include <postgres.h>
#include <fmgr.h>
#include <funcapi.h>
#include <access/detoast.h>
#include <access/hash.h>
#include <access/htup_details.h>
#include <commands/trigger.h>
#include <mb/pg_wchar.h>
#include <catalog/namespace.h>
#include <catalog/pg_proc.h>
#include <catalog/pg_type.h>
#include <libpq/pqformat.h>
#include <nodes/makefuncs.h>
#include <nodes/nodeFuncs.h>
#include <nodes/primnodes.h>
#include <nodes/pathnodes.h>
#include <nodes/supportnodes.h>
#include <access/stratnum.h>
#include <catalog/pg_am.h>
#include <commands/defrem.h>
#include <utils/selfuncs.h>
#include <optimizer/optimizer.h>
#include <utils/builtins.h>
#include <utils/date.h>
#include <utils/datetime.h>
#include <utils/timestamp.h>
#include <utils/guc.h>
#include <utils/lsyscache.h>
#include <utils/numeric.h>
#include <utils/syscache.h>
#include <utils/array.h>
#include <utils/sortsupport.h>
#include <utils/tuplestore.h>
#include <utils/inval.h>
#include <utils/memutils.h>
#include <utils/acl.h>
#include <miscadmin.h>
#include <optimizer/planmain.h>
#include <optimizer/clauses.h>
#include <catalog/pg_language.h>
}

#include <cmath>
#include <limits>
#include <cstring>
#include <vpgTypes.h>

extern "C" {
PG_MODULE_MAGIC;
}

namespace
{

/* ------------------------------------------------------------------ errors */

/* The top error of the layer's stack as PostgreSQL's error: its SQLSTATE, its message, its code as DETAIL. */
void vpgRaise( stlErrorStack * aErrorStack ) pg_attribute_noreturn();

void vpgRaise( stlErrorStack * aErrorStack )
{
    stlErrorData * sError = stlGetLastErrorData( aErrorStack );
    stlChar        sState[8] = "HY000";

    if( sError == NULL )
    {
        ereport( ERROR, ( errcode( ERRCODE_INTERNAL_ERROR ), errmsg( "the data-type layer failed without a reason" ) ) );
    }
    stlMakeSqlState( sError->mExternalErrorCode, sState );
    ereport( ERROR, ( errcode( MAKE_SQLSTATE( sState[0], sState[1], sState[2], sState[3], sState[4] ) ),
                      errmsg( "%s", sError->mErrorMessage ), errdetail( "%d", sError->mErrorCode ) ) );
}

void vpgStart()
{
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgInitialize( &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
}

/* ------------------------------------------------------------------ types */

Oid  gVpgOwnOids[VPG_OWN_COUNT];
bool gVpgOwnOidsKnown = false;

/* The module's types as the schema holds them now (an installer may just have made them). */
void vpgLookUpOwnTypes()
{
    Oid sSchema = get_namespace_oid( "vel_rules", true );

    for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
    {
        /* the name between the quotes of vel_rules."NAME" */
        const stlChar * sQuoted = std::strchr( gVpgTypes[i].mSqlName, '"' );
        stlChar         sName[NAMEDATALEN];
        size_t          sLength = std::strlen( sQuoted + 1 ) - 1;

        std::memcpy( sName, sQuoted + 1, sLength );
        sName[sLength] = '\0';
        gVpgOwnOids[i] = OidIsValid( sSchema ) ?
            GetSysCacheOid2( TYPENAMENSP, Anum_pg_type_oid, CStringGetDatum( sName ), ObjectIdGetDatum( sSchema ) ) :
            InvalidOid;
    }
    gVpgOwnOidsKnown = true;
}

vpgType vpgTypeOfOid( Oid aOid )
{
    switch( aOid )
    {
        case BOOLOID: return VPG_BOOL;
        case INT2OID: return VPG_INT2;
        case INT4OID: return VPG_INT4;
        case INT8OID: return VPG_INT8;
        case TEXTOID: return VPG_TEXT;
        case BYTEAOID: return VPG_BYTEA;
        case NUMERICOID: return VPG_NUMERIC;
        case FLOAT8OID: return VPG_FLOAT8;
        case FLOAT4OID: return VPG_FLOAT4;
        default: break;
    }
    for( stlInt32 sTry = 0; sTry < 2; sTry++ )
    {
        if( gVpgOwnOidsKnown )
        {
            for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
            {
                if( gVpgOwnOids[i] == aOid )
                {
                    return i;
                }
            }
        }
        vpgLookUpOwnTypes();
    }
    ereport( ERROR, ( errcode( ERRCODE_DATATYPE_MISMATCH ),
                      errmsg( "type %u is none of the data-type layer's", aOid ) ) );
    return VPG_NO_TYPE;
}

/*
 * What a function was declared with, looked up once per call site: its
 * argument and result types, and the word after "vpg_" ... "_" of its name.
 */
typedef struct vpgCallInfo
{
    stlInt32 mArgCount;
    vpgType  mArgs[3];
    vpgType  mResult;
    stlChar  mSuffix[NAMEDATALEN];
    bool     mPairReady;
    vpgPair  mPair;            /* a comparison's two types, resolved once */
} vpgCallInfo;

vpgCallInfo * vpgCall( FunctionCallInfo fcinfo, bool aTypedResult )
{
    vpgCallInfo * sInfo = (vpgCallInfo *)fcinfo->flinfo->fn_extra;
    HeapTuple     sTuple;
    Form_pg_proc  sProc;
    const char  * sName;
    const char  * sLastWord;

    if( sInfo != NULL )
    {
        return sInfo;
    }
    vpgStart();
    sInfo = (vpgCallInfo *)MemoryContextAllocZero( fcinfo->flinfo->fn_mcxt, sizeof( vpgCallInfo ) );
    sTuple = SearchSysCache1( PROCOID, ObjectIdGetDatum( fcinfo->flinfo->fn_oid ) );
    if( !HeapTupleIsValid( sTuple ) )
    {
        elog( ERROR, "cache lookup failed for function %u", fcinfo->flinfo->fn_oid );
    }
    sProc = (Form_pg_proc)GETSTRUCT( sTuple );
    sInfo->mArgCount = ( sProc->pronargs > 3 ) ? 3 : sProc->pronargs;
    for( stlInt32 i = 0; i < sInfo->mArgCount; i++ )
    {
        Oid sArg = sProc->proargtypes.values[i];
        sInfo->mArgs[i] = ( sArg == CSTRINGOID || sArg == OIDOID || sArg == INTERNALOID || sArg == CSTRINGARRAYOID ) ?
            VPG_NO_TYPE : vpgTypeOfOid( sArg );
    }
    sInfo->mResult = aTypedResult ? vpgTypeOfOid( sProc->prorettype ) : VPG_NO_TYPE;
    sName = NameStr( sProc->proname );
    sLastWord = std::strrchr( sName, '_' );
    strlcpy( sInfo->mSuffix, ( sLastWord != NULL ) ? sLastWord + 1 : sName, NAMEDATALEN );
    ReleaseSysCache( sTuple );
    fcinfo->flinfo->fn_extra = sInfo;
    return sInfo;
}

vpgType vpgTypeOfSuffix( const stlChar * aSuffix )
{
    for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
    {
        if( std::strcmp( gVpgTypes[i].mKey, aSuffix ) == 0 )
        {
            return i;
        }
    }
    ereport( ERROR, ( errcode( ERRCODE_UNDEFINED_FUNCTION ), errmsg( "no type is named %s", aSuffix ) ) );
    return VPG_NO_TYPE;
}

/* ------------------------------------------------------------------ values */

/* A value taken out of its Datum; fixed native values are copied into mHeld. */
typedef struct vpgArg
{
    vpgValue mValue;
    void   * mCopy;      /* a detoasted copy or a number's text, freed after the call */
    union
    {
        int64   mInt64;
        int32   mInt32;
        int16   mInt16;
        uint8   mBool;
        float8  mFloat8;
        float4  mFloat4;
    } mHeld;
} vpgArg;

void vpgTakeArg( Datum aDatum, vpgType aType, stlInt32 aTypmod, vpgArg * aArg )
{
    aArg->mValue.mType = aType;
    aArg->mValue.mTypmod = aTypmod;
    aArg->mCopy = NULL;
    switch( aType )
    {
        case VPG_REAL:
        case VPG_FLOAT4:
            aArg->mHeld.mFloat4 = DatumGetFloat4( aDatum );
            aArg->mValue.mData = &aArg->mHeld.mFloat4;
            aArg->mValue.mLength = 4;
            return;
        case VPG_DOUBLE:
        case VPG_FLOAT8:
            aArg->mHeld.mFloat8 = DatumGetFloat8( aDatum );
            aArg->mValue.mData = &aArg->mHeld.mFloat8;
            aArg->mValue.mLength = 8;
            return;
        case VPG_DATE:
        case VPG_TIME:
        case VPG_TIMESTAMP:
        case VPG_INT8:
            aArg->mHeld.mInt64 = DatumGetInt64( aDatum );
            aArg->mValue.mData = &aArg->mHeld.mInt64;
            aArg->mValue.mLength = 8;
            return;
        case VPG_INT4:
            aArg->mHeld.mInt32 = DatumGetInt32( aDatum );
            aArg->mValue.mData = &aArg->mHeld.mInt32;
            aArg->mValue.mLength = 4;
            return;
        case VPG_INT2:
            aArg->mHeld.mInt16 = DatumGetInt16( aDatum );
            aArg->mValue.mData = &aArg->mHeld.mInt16;
            aArg->mValue.mLength = 2;
            return;
        case VPG_BOOL:
            aArg->mHeld.mBool = DatumGetBool( aDatum ) ? 1 : 0;
            aArg->mValue.mData = &aArg->mHeld.mBool;
            aArg->mValue.mLength = 1;
            return;
        case VPG_TIMETZ:
        case VPG_TIMESTAMPTZ:
        case VPG_INTERVAL_YM:
        case VPG_INTERVAL_DS:
            aArg->mValue.mData = DatumGetPointer( aDatum );
            aArg->mValue.mLength = gVpgTypes[aType].mLength;
            return;
        case VPG_NUMERIC:
        {
            char * sText = DatumGetCString( DirectFunctionCall1( numeric_out, aDatum ) );
            aArg->mCopy = sText;
            aArg->mValue.mData = sText;
            aArg->mValue.mLength = (stlInt64)std::strlen( sText );
            return;
        }
        default:
        {
            struct varlena * sVarlena = pg_detoast_datum_packed( (struct varlena *)DatumGetPointer( aDatum ) );
            aArg->mCopy = ( (Pointer)sVarlena != DatumGetPointer( aDatum ) ) ? sVarlena : NULL;
            aArg->mValue.mData = VARDATA_ANY( sVarlena );
            aArg->mValue.mLength = VARSIZE_ANY_EXHDR( sVarlena );
            return;
        }
    }
}

/* An index or a sort may call in a long-lived context: what a call copied goes with it. */
inline void vpgReleaseArg( vpgArg * aArg )
{
    if( aArg->mCopy != NULL )
    {
        pfree( aArg->mCopy );
        aArg->mCopy = NULL;
    }
}

/* Room for a result image: a varlena's data, or a small buffer of the caller's for a fixed one. */
typedef struct vpgOut
{
    vpgType  mType;
    void   * mBuffer;
    stlInt64 mSize;
    struct varlena * mVarlena;
    alignas( 8 ) stlUInt8 mSmall[VPG_SMALL_ROOM];
} vpgOut;

void vpgPrepareOut( vpgType aType, stlInt64 aRoom, vpgOut * aOut )
{
    aOut->mType = aType;
    aOut->mVarlena = NULL;
    if( gVpgTypes[aType].mLength < 0 )
    {
        if( aRoom > (stlInt64)( MaxAllocSize - VARHDRSZ ) )
        {
            ereport( ERROR, ( errcode( ERRCODE_PROGRAM_LIMIT_EXCEEDED ), errmsg( "value too long" ) ) );
        }
        aOut->mVarlena = (struct varlena *)palloc( VARHDRSZ + aRoom );
        aOut->mBuffer = VARDATA( aOut->mVarlena );
        aOut->mSize = aRoom;
        return;
    }
    aOut->mBuffer = aOut->mSmall;
    aOut->mSize = sizeof( aOut->mSmall );
}

Datum vpgOutDatum( vpgOut * aOut, stlInt64 aLength )
{
    const stlUInt8 * sImage = (const stlUInt8 *)aOut->mBuffer;

    if( aOut->mVarlena != NULL )
    {
        SET_VARSIZE( aOut->mVarlena, VARHDRSZ + aLength );
        return PointerGetDatum( aOut->mVarlena );
    }
    switch( aOut->mType )
    {
        case VPG_REAL:
        case VPG_FLOAT4:
        {
            float4 sValue;
            std::memcpy( &sValue, sImage, sizeof( sValue ) );
            return Float4GetDatum( sValue );
        }
        case VPG_DOUBLE:
        case VPG_FLOAT8:
        {
            float8 sValue;
            std::memcpy( &sValue, sImage, sizeof( sValue ) );
            return Float8GetDatum( sValue );
        }
        case VPG_DATE:
        case VPG_TIME:
        case VPG_TIMESTAMP:
        case VPG_INT8:
        {
            int64 sValue;
            std::memcpy( &sValue, sImage, sizeof( sValue ) );
            return Int64GetDatum( sValue );
        }
        case VPG_INT4:
        {
            int32 sValue;
            std::memcpy( &sValue, sImage, sizeof( sValue ) );
            return Int32GetDatum( sValue );
        }
        case VPG_INT2:
        {
            int16 sValue;
            std::memcpy( &sValue, sImage, sizeof( sValue ) );
            return Int16GetDatum( sValue );
        }
        case VPG_BOOL:
            return BoolGetDatum( sImage[0] != 0 );
        default:
        {
            void * sCopy = palloc( gVpgTypes[aOut->mType].mLength );
            std::memcpy( sCopy, sImage, gVpgTypes[aOut->mType].mLength );
            return PointerGetDatum( sCopy );
        }
    }
}

/* The modifier of a call's first argument where the call site tells it, else -1. */
stlInt32 vpgFirstArgTypmod( FunctionCallInfo fcinfo )
{
    Node * sExpr = fcinfo->flinfo->fn_expr;

    if( ( sExpr != NULL ) && IsA( sExpr, FuncExpr ) && ( ( (FuncExpr *)sExpr )->args != NIL ) )
    {
        return exprTypmod( (Node *)linitial( ( (FuncExpr *)sExpr )->args ) );
    }
    return -1;
}

} // namespace

/* ------------------------------------------------------------------ entry points */

extern "C" {

/* vel_rules.exact_floats: results' DOUBLE and REAL texts keep every bit (a store's sessions read them so) */
bool gVpgExactFloats = false;
bool gVpgExactFloatsOwn = false;     /* defined by this file (another file of the module may have, first) */

void _PG_init( void )
{
    stlInt32 sFlags = GetConfigOptionFlags( "vel_rules.exact_floats", true );

    if( ( sFlags == 0 ) || ( ( sFlags & GUC_CUSTOM_PLACEHOLDER ) != 0 ) )
    {
        DefineCustomBoolVariable( "vel_rules.exact_floats",
                                  "A result's DOUBLE or REAL text keeps every bit of the value.",
                                  NULL, &gVpgExactFloats, false, PGC_USERSET, GUC_NOT_IN_SAMPLE, NULL, NULL, NULL );
        gVpgExactFloatsOwn = true;
    }
}

bool vpgExactFloats()
{
    const char * sValue;

    if( gVpgExactFloatsOwn )
    {
        return gVpgExactFloats;
    }
    sValue = GetConfigOption( "vel_rules.exact_floats", true, false );
    return ( sValue != NULL ) && ( std::strcmp( sValue, "on" ) == 0 );
}

PG_FUNCTION_INFO_V1( vpg_in );
PG_FUNCTION_INFO_V1( vpg_out );
PG_FUNCTION_INFO_V1( vpg_recv );
PG_FUNCTION_INFO_V1( vpg_send );
PG_FUNCTION_INFO_V1( vpg_typmod_in );
PG_FUNCTION_INFO_V1( vpg_typmod_out );
PG_FUNCTION_INFO_V1( vpg_eq );
PG_FUNCTION_INFO_V1( vpg_ne );
PG_FUNCTION_INFO_V1( vpg_lt );
PG_FUNCTION_INFO_V1( vpg_le );
PG_FUNCTION_INFO_V1( vpg_gt );
PG_FUNCTION_INFO_V1( vpg_ge );
PG_FUNCTION_INFO_V1( vpg_cmp );
PG_FUNCTION_INFO_V1( vpg_hash );
PG_FUNCTION_INFO_V1( vpg_hash_number );
PG_FUNCTION_INFO_V1( vpg_cast );
PG_FUNCTION_INFO_V1( vpg_refuse );
PG_FUNCTION_INFO_V1( vpg_add );
PG_FUNCTION_INFO_V1( vpg_sub );
PG_FUNCTION_INFO_V1( vpg_mul );
PG_FUNCTION_INFO_V1( vpg_div );
PG_FUNCTION_INFO_V1( vpg_neg );
PG_FUNCTION_INFO_V1( vpg_smaller );
PG_FUNCTION_INFO_V1( vpg_larger );
PG_FUNCTION_INFO_V1( vpg_catalog );
PG_FUNCTION_INFO_V1( vpg_empty_is_null );
PG_FUNCTION_INFO_V1( vpg_number_combination );
PG_FUNCTION_INFO_V1( vpg_character_combination );
PG_FUNCTION_INFO_V1( vpg_null_met );

/* input: (cstring, the type's oid, modifier) */
Datum vpg_in( PG_FUNCTION_ARGS )
{
    const char *  sText = PG_GETARG_CSTRING( 0 );
    stlInt32      sTypmod = PG_GETARG_INT32( 2 );
    vpgType       sType;
    stlInt64      sTextLength = (stlInt64)std::strlen( sText );
    stlInt64      sLength = 0;
    vpgOut        sOut;
    stlErrorStack sErrorStack;

    vpgStart();
    sType = vpgTypeOfOid( PG_GETARG_OID( 1 ) );
    vpgPrepareOut( sType, vpgInputRoom( sType, sTypmod, sTextLength ), &sOut );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgInput( sType, sTypmod, sText, sTextLength, sOut.mBuffer, sOut.mSize, &sLength, &sErrorStack ) !=
        STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_DATUM( vpgOutDatum( &sOut, sLength ) );
}

Datum vpg_out( PG_FUNCTION_ARGS )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    vpgArg        sArg;
    stlInt64      sLength = 0;
    stlInt64      sRoom;
    char        * sText;
    stlErrorStack sErrorStack;

    /*
     * a DOUBLE or REAL sent as a result's text to a session that asked for every bit of it: the digits that
     * read back as the very value; within an expression (a conversion through text) the layer's text as ever
     */
    if( ( ( sCall->mArgs[0] == VPG_DOUBLE ) || ( sCall->mArgs[0] == VPG_REAL ) ) &&
        ( fcinfo->flinfo->fn_expr == NULL ) && vpgExactFloats() )
    {
        sText = (char *)palloc( 32 );
        if( sCall->mArgs[0] == VPG_DOUBLE )
        {
            snprintf( sText, 32, "%.17g", DatumGetFloat8( PG_GETARG_DATUM( 0 ) ) );
        }
        else
        {
            snprintf( sText, 32, "%.9g", (double)DatumGetFloat4( PG_GETARG_DATUM( 0 ) ) );
        }
        PG_RETURN_CSTRING( sText );
    }
    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sArg );
    sRoom = vpgOutputRoom( &sArg.mValue );
    sText = (char *)palloc( sRoom );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgOutput( &sArg.mValue, sText, sRoom, &sLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_CSTRING( sText );
}

/* receive: (internal buffer, the type's oid, modifier); the rest of the buffer is the image */
Datum vpg_recv( PG_FUNCTION_ARGS )
{
    StringInfo    sBuffer = (StringInfo)PG_GETARG_POINTER( 0 );
    stlInt32      sTypmod = PG_GETARG_INT32( 2 );
    vpgType       sType;
    stlInt64      sWireLength = sBuffer->len - sBuffer->cursor;
    stlInt64      sLength = 0;
    vpgOut        sOut;
    stlErrorStack sErrorStack;

    vpgStart();
    sType = vpgTypeOfOid( PG_GETARG_OID( 1 ) );
    vpgPrepareOut( sType, vpgReceiveRoom( sType, sTypmod, sWireLength ), &sOut );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgReceive( sType, sTypmod, sBuffer->data + sBuffer->cursor, sWireLength, sOut.mBuffer, sOut.mSize,
                    &sLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    sBuffer->cursor = sBuffer->len;
    PG_RETURN_DATUM( vpgOutDatum( &sOut, sLength ) );
}

Datum vpg_send( PG_FUNCTION_ARGS )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    vpgArg        sArg;
    bytea       * sWire;

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sArg );
    sWire = (bytea *)palloc( VARHDRSZ + sArg.mValue.mLength );
    SET_VARSIZE( sWire, VARHDRSZ + sArg.mValue.mLength );
    vpgSend( &sArg.mValue, VARDATA( sWire ) );
    PG_RETURN_BYTEA_P( sWire );
}

/* modifiers: vpg_typmod_in_<type key>(cstring[]) */
Datum vpg_typmod_in( PG_FUNCTION_ARGS )
{
    vpgCallInfo   * sCall = vpgCall( fcinfo, false );
    ArrayType     * sArray = PG_GETARG_ARRAYTYPE_P( 0 );
    vpgType         sType = vpgTypeOfSuffix( sCall->mSuffix );
    Datum         * sWords;
    int             sCount = 0;
    const char    * sTexts[4];
    stlInt32        sTypmod = -1;
    stlErrorStack   sErrorStack;

    deconstruct_array( sArray, CSTRINGOID, -2, false, TYPALIGN_CHAR, &sWords, NULL, &sCount );
    for( int i = 0; i < sCount && i < 4; i++ )
    {
        sTexts[i] = DatumGetCString( sWords[i] );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( ( sCount > 4 ) ||
        ( vpgTypmodIn( sType, sCount, sTexts, &sTypmod, &sErrorStack ) != STL_SUCCESS ) )
    {
        if( sCount > 4 )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_SUPPORTED_TYPE, NULL, &sErrorStack,
                          dtlDataTypeName[gVpgTypes[sType].mDataType] );
        }
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_INT32( sTypmod );
}

Datum vpg_typmod_out( PG_FUNCTION_ARGS )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    char        * sText = (char *)palloc( 64 );

    vpgTypmodOut( vpgTypeOfSuffix( sCall->mSuffix ), PG_GETARG_INT32( 0 ), sText, 64 );
    PG_RETURN_CSTRING( sText );
}

} // extern "C"

namespace
{

/* A comparison's call site with its pair of types resolved. */
vpgCallInfo * vpgCompareSite( FunctionCallInfo fcinfo )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    stlErrorStack sErrorStack;

    if( !sCall->mPairReady )
    {
        STL_INIT_ERROR_STACK( &sErrorStack );
        if( vpgPreparePair( sCall->mArgs[0], sCall->mArgs[1], &sCall->mPair, &sErrorStack ) != STL_SUCCESS )
        {
            vpgRaise( &sErrorStack );
        }
        sCall->mPairReady = true;
    }
    return sCall;
}

bool vpgCompareCall( FunctionCallInfo fcinfo, stlInt32 aOperator )
{
    vpgCallInfo * sCall = vpgCompareSite( fcinfo );
    vpgArg        sLeft;
    vpgArg        sRight;
    stlBool       sTruth = STL_FALSE;
    stlErrorStack sErrorStack;

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sLeft );
    vpgTakeArg( PG_GETARG_DATUM( 1 ), sCall->mArgs[1], -1, &sRight );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgComparePair( &sCall->mPair, &sLeft.mValue, &sRight.mValue, aOperator, &sTruth, &sErrorStack ) !=
        STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    vpgReleaseArg( &sLeft );
    vpgReleaseArg( &sRight );
    return sTruth == STL_TRUE;
}

int32 vpgOrderCall( FunctionCallInfo fcinfo )
{
    vpgCallInfo * sCall = vpgCompareSite( fcinfo );
    vpgArg        sLeft;
    vpgArg        sRight;
    stlInt32      sOrder = 0;
    stlErrorStack sErrorStack;

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sLeft );
    vpgTakeArg( PG_GETARG_DATUM( 1 ), sCall->mArgs[1], -1, &sRight );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgOrderPair( &sCall->mPair, &sLeft.mValue, &sRight.mValue, &sOrder, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    vpgReleaseArg( &sLeft );
    vpgReleaseArg( &sRight );
    return sOrder;
}

/* A sort's comparison of two values of one type, without a function call's frame. */
typedef struct vpgSortInfo
{
    vpgPair       mPair;
    stlErrorStack mErrorStack;   /* the comparison built-ins never fail: never written */
} vpgSortInfo;

inline void vpgSortImage( const vpgPair * aPair, Datum aDatum, stlInt64 * aHeld, dtlDataValue * aValue,
                          void ** aCopy )
{
    vpgType sType = aPair->mLeft;

    aValue->mType = aPair->mLeftType;
    switch( sType )
    {
        case VPG_DATE:
        case VPG_TIME:
        case VPG_TIMESTAMP:
        case VPG_DOUBLE:
            *aHeld = (stlInt64)aDatum;
            aValue->mValue = aHeld;
            aValue->mLength = 8;
            break;
        case VPG_REAL:
        {
            float4 sReal = DatumGetFloat4( aDatum );
            std::memcpy( aHeld, &sReal, sizeof( sReal ) );
            aValue->mValue = aHeld;
            aValue->mLength = 4;
            break;
        }
        case VPG_TIMETZ:
        case VPG_TIMESTAMPTZ:
        case VPG_INTERVAL_YM:
        case VPG_INTERVAL_DS:
            aValue->mValue = DatumGetPointer( aDatum );
            aValue->mLength = gVpgTypes[sType].mLength;
            break;
        default:
        {
            struct varlena * sVarlena = pg_detoast_datum_packed( (struct varlena *)DatumGetPointer( aDatum ) );
            *aCopy = ( (Pointer)sVarlena != DatumGetPointer( aDatum ) ) ? sVarlena : NULL;
            aValue->mValue = VARDATA_ANY( sVarlena );
            aValue->mLength = VARSIZE_ANY_EXHDR( sVarlena );
            break;
        }
    }
    aValue->mBufferSize = (stlInt32)aValue->mLength;
}

/*
 * The library's order of two values of a fixed length (held by reference) whose sort keys tie: their images
 * where they lie, no copy, no length to check.
 */
int vpgSortCompareTied( Datum aLeft, Datum aRight, SortSupport aSupport )
{
    vpgSortInfo * sInfo = (vpgSortInfo *)aSupport->ssup_extra;
    stlInt32      sLength = gVpgTypes[sInfo->mPair.mLeft].mLength;
    dtlDataValue  sLeft = { sInfo->mPair.mLeftType, sLength, sLength, DatumGetPointer( aLeft ) };
    dtlDataValue  sRight = { sInfo->mPair.mLeftType, sLength, sLength, DatumGetPointer( aRight ) };

    return vpgOrderTiedImages( &sInfo->mPair, &sLeft, &sRight, &sInfo->mErrorStack );
}

int vpgSortCompare( Datum aLeft, Datum aRight, SortSupport aSupport )
{
    vpgSortInfo * sInfo = (vpgSortInfo *)aSupport->ssup_extra;
    stlInt64      sLeftHeld;
    stlInt64      sRightHeld;
    dtlDataValue  sLeft;
    dtlDataValue  sRight;
    void        * sLeftCopy = NULL;
    void        * sRightCopy = NULL;
    int           sOrder;

    vpgSortImage( &sInfo->mPair, aLeft, &sLeftHeld, &sLeft, &sLeftCopy );
    vpgSortImage( &sInfo->mPair, aRight, &sRightHeld, &sRight, &sRightCopy );
    /* a value held in its Datum or of a fixed length has its type's length by construction */
    if( ( gVpgTypes[sInfo->mPair.mLeft].mLength < 0 ) &&
        ( !vpgIsImageLength( sLeft.mType, sLeft.mLength ) || !vpgIsImageLength( sRight.mType, sRight.mLength ) ) )
    {
        stlErrorStack sErrorStack;
        STL_INIT_ERROR_STACK( &sErrorStack );
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, &sErrorStack );
        vpgRaise( &sErrorStack );
    }
    sOrder = vpgOrderImages( &sInfo->mPair, &sLeft, &sRight, &sInfo->mErrorStack );
    if( sLeftCopy != NULL )
    {
        pfree( sLeftCopy );
    }
    if( sRightCopy != NULL )
    {
        pfree( sRightCopy );
    }
    return sOrder;
}

/*
 * A point in time sorts first by the signed count its image leads with (the local count of a DATE, TIME or
 * TIMESTAMP, the UTC one of a zoned value), an interval by its months or microseconds, as the library's
 * comparison of those types reads them; values whose counts tie are put in order by the library's comparison
 * itself.
 */
Datum vpgLeadingCount( Datum aOriginal, SortSupport aSupport )
{
    vpgSortInfo * sInfo = (vpgSortInfo *)aSupport->ssup_extra;
    stlInt64      sCount;

    if( gVpgTypes[sInfo->mPair.mLeft].mByValue )
    {
        return aOriginal;
    }
    if( sInfo->mPair.mLeft == VPG_INTERVAL_YM )
    {
        /* the months a year-month interval compares by */
        dtlIntervalYearToMonthType sInterval;
        std::memcpy( &sInterval, DatumGetPointer( aOriginal ), sizeof( sInterval ) );
        return Int64GetDatum( sInterval.mMonth );
    }
    if( sInfo->mPair.mLeft == VPG_INTERVAL_DS )
    {
        /* the microseconds a day-second interval compares by, held at the ends of the count's range */
        dtlIntervalDayToSecondType sInterval;
        __int128                   sTotal;
        std::memcpy( &sInterval, DatumGetPointer( aOriginal ), sizeof( sInterval ) );
        sTotal = (__int128)sInterval.mDay * DTL_USECS_PER_DAY + sInterval.mTime;
        sTotal = ( sTotal > PG_INT64_MAX ) ? PG_INT64_MAX : ( ( sTotal < PG_INT64_MIN ) ? PG_INT64_MIN : sTotal );
        return Int64GetDatum( (int64)sTotal );
    }
    std::memcpy( &sCount, DatumGetPointer( aOriginal ), sizeof( sCount ) );
    return Int64GetDatum( sCount );
}

/*
 * A DOUBLE sorts first by its bits made a signed count (negative values' magnitude bits turned over, -0 made 0):
 * two such counts differ only where the values differ, and in the order IEEE puts them.  The library finds a
 * NaN neither below, above nor equal to any value, which no count can show: a NaN is always put in order by the
 * library's comparison itself, as are values whose counts tie.
 */
inline bool vpgDoubleCount( Datum aDatum, int64 * aCount )
{
    int64 sBits = DatumGetInt64( aDatum );
    int64 sMagnitude = sBits & PG_INT64_MAX;

    if( sMagnitude > (int64)0x7FF0000000000000 )
    {
        return false;
    }
    *aCount = ( sMagnitude == 0 ) ? 0 : ( ( sBits < 0 ) ? ( sBits ^ PG_INT64_MAX ) : sBits );
    return true;
}

int vpgSortCompareDouble( Datum aLeft, Datum aRight, SortSupport aSupport )
{
    int64 sLeft;
    int64 sRight;

    if( vpgDoubleCount( aLeft, &sLeft ) && vpgDoubleCount( aRight, &sRight ) && ( sLeft != sRight ) )
    {
        return ( sLeft < sRight ) ? -1 : 1;
    }
    {
        vpgSortInfo * sInfo = (vpgSortInfo *)aSupport->ssup_extra;
        float8        sLeftValue = DatumGetFloat8( aLeft );
        float8        sRightValue = DatumGetFloat8( aRight );
        dtlDataValue  sLeftImage = { sInfo->mPair.mLeftType, 8, 8, &sLeftValue };
        dtlDataValue  sRightImage = { sInfo->mPair.mLeftType, 8, 8, &sRightValue };

        return vpgOrderTiedImages( &sInfo->mPair, &sLeftImage, &sRightImage, &sInfo->mErrorStack );
    }
}

/* A zoned point in time or an interval unabbreviated (a merge, a sort that keeps no key): its count first too. */
int vpgSortCompareCount( Datum aLeft, Datum aRight, SortSupport aSupport )
{
    int64 sLeft = DatumGetInt64( vpgLeadingCount( aLeft, aSupport ) );
    int64 sRight = DatumGetInt64( vpgLeadingCount( aRight, aSupport ) );

    if( sLeft != sRight )
    {
        return ( sLeft < sRight ) ? -1 : 1;
    }
    return vpgSortCompareTied( aLeft, aRight, aSupport );
}

/* The count a zoned value leads with, for the abbreviated sort of a column known to be of such a type. */
Datum vpgLeadingInstant( Datum aOriginal, SortSupport aSupport )
{
    int64 sCount;

    (void)aSupport;
    std::memcpy( &sCount, DatumGetPointer( aOriginal ), sizeof( sCount ) );
    return Int64GetDatum( sCount );
}

bool vpgKeepAbbreviation( int aCount, SortSupport aSupport )
{
    (void)aCount; (void)aSupport;
    return false;
}

/*
 * Text and octets sort first by their first eight bytes, padded as the library pads a shorter value (blanks for
 * a CHARACTER, zeros for a BINARY) and with zeros where it pads nothing (a shorter equal prefix is the
 * smaller): whichever way those bytes differ, the library orders the values so too; values whose first bytes
 * tie are put in order by the library's comparison itself.
 */
Datum vpgLeadingBytes( Datum aOriginal, SortSupport aSupport )
{
    vpgSortInfo    * sInfo = (vpgSortInfo *)aSupport->ssup_extra;
    struct varlena * sVarlena = pg_detoast_datum_packed( (struct varlena *)DatumGetPointer( aOriginal ) );
    const uint8    * sBytes = (const uint8 *)VARDATA_ANY( sVarlena );
    Size             sLength = VARSIZE_ANY_EXHDR( sVarlena );
    uint8            sPad = ( sInfo->mPair.mLeft == VPG_CHAR ) ? ' ' : 0;
    uint64           sKey = 0;

    for( Size i = 0; i < 8; i++ )
    {
        sKey = ( sKey << 8 ) | ( ( i < sLength ) ? sBytes[i] : sPad );
    }
    if( (Pointer)sVarlena != DatumGetPointer( aOriginal ) )
    {
        pfree( sVarlena );
    }
    return UInt64GetDatum( sKey );
}

} // namespace

extern "C" {
PG_FUNCTION_INFO_V1( vpg_sortsupport );

/* sort support of a type's own order: vpg_sortsupport_<type key>(internal) */
Datum vpg_sortsupport( PG_FUNCTION_ARGS )
{
    SortSupport   sSupport = (SortSupport)PG_GETARG_POINTER( 0 );
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    vpgType       sType = vpgTypeOfSuffix( sCall->mSuffix );
    vpgSortInfo * sInfo = (vpgSortInfo *)MemoryContextAllocZero( sSupport->ssup_cxt, sizeof( vpgSortInfo ) );
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    STL_INIT_ERROR_STACK( &sInfo->mErrorStack );
    if( ( vpgPreparePair( sType, sType, &sInfo->mPair, &sErrorStack ) != STL_SUCCESS ) || !sInfo->mPair.mDirect )
    {
        vpgRaise( &sErrorStack );
    }
    sSupport->ssup_extra = sInfo;
    sSupport->comparator = vpgSortCompare;
    if( ( sType == VPG_DATE ) || ( sType == VPG_TIME ) || ( sType == VPG_TIMESTAMP ) )
    {
        /* the whole value is the signed count the library compares: PostgreSQL's own sort of such counts */
        sSupport->comparator = ssup_datum_signed_cmp;
    }
    else if( sType == VPG_DOUBLE )
    {
        /* held in its Datum, so never abbreviated: a NaN's order is the library's only through the comparator */
        sSupport->comparator = vpgSortCompareDouble;
    }
    else if( ( sType == VPG_TIMESTAMPTZ ) || ( sType == VPG_TIMETZ ) || ( sType == VPG_INTERVAL_YM ) ||
             ( sType == VPG_INTERVAL_DS ) )
    {
        sSupport->comparator = vpgSortCompareCount;
        if( sSupport->abbreviate )
        {
            sSupport->abbrev_converter = ( ( sType == VPG_TIMESTAMPTZ ) || ( sType == VPG_TIMETZ ) ) ?
                                         vpgLeadingInstant : vpgLeadingCount;
            sSupport->abbrev_abort = vpgKeepAbbreviation;
            sSupport->abbrev_full_comparator = vpgSortCompareTied;
            sSupport->comparator = ssup_datum_signed_cmp;
        }
    }
    else if( sSupport->abbreviate && ( ( sType == VPG_CHAR ) || ( sType == VPG_VARCHAR ) ||
                                       ( sType == VPG_LONGVARCHAR ) || ( sType == VPG_BINARY ) ||
                                       ( sType == VPG_VARBINARY ) || ( sType == VPG_LONGVARBINARY ) ) )
    {
        sSupport->abbrev_converter = vpgLeadingBytes;
        sSupport->abbrev_abort = vpgKeepAbbreviation;
        sSupport->abbrev_full_comparator = vpgSortCompare;
        sSupport->comparator = ssup_datum_unsigned_cmp;
    }
    PG_RETURN_VOID();
}
}

namespace
{

Datum vpgHashCall( FunctionCallInfo fcinfo, stlBool aAsNumber )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, false );
    vpgArg        sArg;
    const void  * sKey = NULL;
    stlInt64      sKeyLength = 0;
    stlErrorStack sErrorStack;
    alignas( 8 ) stlUInt8 sRoom[VPG_SMALL_ROOM];

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sArg );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgHashKey( &sArg.mValue, aAsNumber, sRoom, &sKey, &sKeyLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    {
        Datum sHash = hash_any( (const unsigned char *)sKey, (int)sKeyLength );
        vpgReleaseArg( &sArg );
        return sHash;
    }
}

Datum vpgArithmeticCall( FunctionCallInfo fcinfo, stlChar aOperator )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, true );
    vpgArg        sLeft;
    vpgArg        sRight;
    vpgOut        sOut;
    stlInt64      sLength = 0;
    stlErrorStack sErrorStack;
    bool          sUnary = ( sCall->mArgCount == 1 );

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], -1, &sLeft );
    if( !sUnary )
    {
        vpgTakeArg( PG_GETARG_DATUM( 1 ), sCall->mArgs[1], -1, &sRight );
    }
    vpgPrepareOut( sCall->mResult, VPG_SMALL_ROOM, &sOut );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgArithmetic( aOperator, &sLeft.mValue, sUnary ? NULL : &sRight.mValue, sCall->mResult, sOut.mBuffer,
                       sOut.mSize, &sLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    return vpgOutDatum( &sOut, sLength );
}

Datum vpgPickCall( FunctionCallInfo fcinfo, bool aLarger )
{
    int32 sOrder = vpgOrderCall( fcinfo );
    return ( ( sOrder > 0 ) == aLarger || sOrder == 0 ) ? PG_GETARG_DATUM( 0 ) : PG_GETARG_DATUM( 1 );
}

/* ------------------------------------------------------------------ a native number against a number's text */

/*
 * vpg_native_text_<op>(float8 | float4, text): a DOUBLE or REAL (PostgreSQL's own) against a number's text (a
 * literal or a bound value the store compares), the text read as the library casts a character value to
 * NUMBER and compared with the native number by the library; a NaN is equal to no NUMBER and ordered with
 * none, an infinity lies beyond every NUMBER (the library takes neither).  The text is read once while a call
 * site meets the same one.  vpg_native_text_support gives an index on the native number the range of those
 * that can meet the NUMBER otherwise than in their own order: more than half a unit of its p-th significant
 * digit either side (p 15 for a DOUBLE, 6 for a REAL), in double precision, whose rounding is far below that.
 */
typedef struct vpgNativeText
{
    vpgType  mNative;                         /* VPG_FLOAT8 or VPG_FLOAT4 */
    stlInt32 mOperator;
    vpgPair  mPair;                           /* the native type against NUMBER */
    text   * mText;                           /* the text last read, in the call site's context */
    vpgValue mNumber;
    alignas( 8 ) stlUInt8 mImage[VPG_SMALL_ROOM];
} vpgNativeText;

/* The operator of a function vpg_native_text_<word>, VPG_OP_* (-1 for none). */
stlInt32 vpgNativeTextOperator( Oid aFunction )
{
    static const struct { const char * mWord; stlInt32 mOperator; } sWords[] = {
        { "eq", VPG_OP_EQ }, { "ne", VPG_OP_NE }, { "lt", VPG_OP_LT }, { "le", VPG_OP_LE }, { "gt", VPG_OP_GT },
        { "ge", VPG_OP_GE } };
    char       * sName = get_func_name( aFunction );
    const char * sWord = ( sName != NULL ) ? std::strrchr( sName, '_' ) : NULL;

    for( const auto & sEntry : sWords )
    {
        if( sWord != NULL && std::strcmp( sWord + 1, sEntry.mWord ) == 0 )
        {
            return sEntry.mOperator;
        }
    }
    return -1;
}

/* The NUMBER a text reads as, by the library's cast, into aImage (VPG_SMALL_ROOM bytes). */
void vpgTextNumber( text * aText, void * aImage, vpgValue * aNumber )
{
    vpgValue      sText;
    stlInt64      sLength = 0;
    stlErrorStack sErrorStack;

    sText.mType = VPG_TEXT;
    sText.mTypmod = -1;
    sText.mData = VARDATA_ANY( aText );
    sText.mLength = VARSIZE_ANY_EXHDR( aText );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCastRoom( &sText, VPG_NUMBER, -1 ) > VPG_SMALL_ROOM ||
        vpgCast( &sText, VPG_NUMBER, -1, aImage, VPG_SMALL_ROOM, &sLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    aNumber->mType = VPG_NUMBER;
    aNumber->mTypmod = -1;
    aNumber->mData = aImage;
    aNumber->mLength = sLength;
}

vpgNativeText * vpgNativeTextSite( FunctionCallInfo fcinfo )
{
    vpgNativeText * sSite = (vpgNativeText *)fcinfo->flinfo->fn_extra;
    stlErrorStack   sErrorStack;

    if( sSite != NULL )
    {
        return sSite;
    }
    vpgStart();
    sSite = (vpgNativeText *)MemoryContextAllocZero( fcinfo->flinfo->fn_mcxt, sizeof( vpgNativeText ) );
    {
        Oid * sArgs = NULL;
        int   sCount = 0;

        (void)get_func_signature( fcinfo->flinfo->fn_oid, &sArgs, &sCount );
        sSite->mNative = ( sCount == 2 && sArgs[0] == FLOAT4OID ) ? VPG_FLOAT4 : VPG_FLOAT8;
        pfree( sArgs );
    }
    sSite->mOperator = vpgNativeTextOperator( fcinfo->flinfo->fn_oid );
    if( sSite->mOperator < 0 )
    {
        ereport( ERROR, ( errcode( ERRCODE_UNDEFINED_FUNCTION ), errmsg( "no comparison is named so" ) ) );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgPreparePair( sSite->mNative, VPG_NUMBER, &sSite->mPair, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    fcinfo->flinfo->fn_extra = sSite;
    return sSite;
}

/* The truth of aOperator for an order (-1, 0, 1). */
bool vpgOrderTruth( stlInt32 aOperator, stlInt32 aOrder )
{
    switch( aOperator )
    {
        case VPG_OP_EQ: return aOrder == 0;
        case VPG_OP_NE: return aOrder != 0;
        case VPG_OP_LT: return aOrder < 0;
        case VPG_OP_LE: return aOrder <= 0;
        case VPG_OP_GT: return aOrder > 0;
        default: return aOrder >= 0;
    }
}

} // namespace

extern "C" {

PG_FUNCTION_INFO_V1( vpg_native_text );
PG_FUNCTION_INFO_V1( vpg_native_text_support );

Datum vpg_native_text( PG_FUNCTION_ARGS )
{
    vpgNativeText * sSite = vpgNativeTextSite( fcinfo );
    float8          x = ( sSite->mNative == VPG_FLOAT4 ) ? (float8)PG_GETARG_FLOAT4( 0 ) : PG_GETARG_FLOAT8( 0 );
    text          * sText = PG_GETARG_TEXT_PP( 1 );
    vpgArg          sNative;
    stlBool         sTruth = STL_FALSE;
    stlErrorStack   sErrorStack;

    /* the text is read (and refused) whatever the native number */
    if( sSite->mText == NULL || VARSIZE_ANY_EXHDR( sSite->mText ) != VARSIZE_ANY_EXHDR( sText ) ||
        std::memcmp( VARDATA_ANY( sSite->mText ), VARDATA_ANY( sText ), VARSIZE_ANY_EXHDR( sText ) ) != 0 )
    {
        text * sKept;

        vpgTextNumber( sText, sSite->mImage, &sSite->mNumber );
        sKept = (text *)MemoryContextAlloc( fcinfo->flinfo->fn_mcxt, VARHDRSZ + VARSIZE_ANY_EXHDR( sText ) );
        SET_VARSIZE( sKept, VARHDRSZ + VARSIZE_ANY_EXHDR( sText ) );
        std::memcpy( VARDATA( sKept ), VARDATA_ANY( sText ), VARSIZE_ANY_EXHDR( sText ) );
        if( sSite->mText != NULL )
        {
            pfree( sSite->mText );
        }
        sSite->mText = sKept;
    }
    if( std::isnan( x ) )
    {
        PG_RETURN_BOOL( sSite->mOperator == VPG_OP_NE );
    }
    if( std::isinf( x ) )
    {
        PG_RETURN_BOOL( vpgOrderTruth( sSite->mOperator, ( x > 0 ) ? 1 : -1 ) );
    }
    vpgTakeArg( PG_GETARG_DATUM( 0 ), sSite->mNative, -1, &sNative );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgComparePair( &sSite->mPair, &sNative.mValue, &sSite->mNumber, sSite->mOperator, &sTruth, &sErrorStack ) !=
        STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_BOOL( sTruth == STL_TRUE );
}

/*
 * For a native number aKey met by a constant text or numeric (aConst) by aOperator: aKey >= the low bound of
 * its NUMBER (where a row may be equal or greater), aKey <= the high one (equal or less), as the operators of
 * aFamily, a btree family of the native number; NIL where none is (a NULL, <>, no such operator, a NUMBER of
 * the last decade, a numeric that is no NUMBER).
 */
List * vpgNativeTextBounds( Node * aKey, Const * aConst, stlInt32 aOperator, Oid aFamily )
{
    stlUInt8      sImage[VPG_SMALL_ROOM] __attribute__( ( aligned( 8 ) ) );
    stlUInt8      sDoubleImage[VPG_SMALL_ROOM] __attribute__( ( aligned( 8 ) ) );
    vpgValue      sNumber;
    float8        sDouble = 0;
    stlInt64      sLength = 0;
    float8        sUnit;
    float8        sBounds[2];
    Oid           sKeyType = exprType( aKey );
    List        * sConditions = NIL;
    stlErrorStack sErrorStack;

    if( aConst->constisnull || aOperator < 0 || aOperator == VPG_OP_NE ||
        ( sKeyType != FLOAT8OID && sKeyType != FLOAT4OID ) )
    {
        return NIL;
    }
    vpgStart();
    if( aConst->consttype == NUMERICOID )
    {
        /* a NUMBER held by numeric: read through its text, as the comparison reads it */
        Numeric sNumeric = DatumGetNumeric( aConst->constvalue );

        if( numeric_is_nan( sNumeric ) || numeric_is_inf( sNumeric ) )
        {
            return NIL;
        }
        vpgTextNumber( cstring_to_text( DatumGetCString( DirectFunctionCall1( numeric_out, aConst->constvalue ) ) ),
                       sImage, &sNumber );
    }
    else
    {
        vpgTextNumber( (text *)pg_detoast_datum_packed( (struct varlena *)DatumGetPointer( aConst->constvalue ) ),
                       sImage, &sNumber );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCast( &sNumber, VPG_FLOAT8, -1, sDoubleImage, sizeof( sDoubleImage ), &sLength, &sErrorStack ) !=
        STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    std::memcpy( &sDouble, sDoubleImage, sizeof( sDouble ) );
    sUnit = 6 * ( ( sKeyType == FLOAT4OID ) ? 1e-6 : 1e-15 );
    sBounds[0] = std::fmin( sDouble * ( 1 - sUnit ), sDouble * ( 1 + sUnit ) );
    sBounds[1] = std::fmax( sDouble * ( 1 - sUnit ), sDouble * ( 1 + sUnit ) );
    for( stlInt32 sSide = 0; sSide < 2; sSide++ )
    {
        bool sLowSide = ( sSide == 0 );
        Oid  sOperatorOid;

        /* none in NUMBER's last decade, where the library takes a double as beyond every NUMBER before its
           own order would */
        if( ( sLowSide ? ( aOperator == VPG_OP_LT || aOperator == VPG_OP_LE ) :
                         ( aOperator == VPG_OP_GT || aOperator == VPG_OP_GE ) ) || std::fabs( sBounds[sSide] ) > 1e125 )
        {
            continue;
        }
        sOperatorOid = get_opfamily_member( aFamily, sKeyType, FLOAT8OID,
                                            sLowSide ? BTGreaterEqualStrategyNumber : BTLessEqualStrategyNumber );
        if( !OidIsValid( sOperatorOid ) )
        {
            return NIL;
        }
        sConditions = lappend( sConditions,
                               make_opclause( sOperatorOid, BOOLOID, false, (Expr *)copyObjectImpl( aKey ),
                                              (Expr *)makeConst( FLOAT8OID, -1, InvalidOid, 8,
                                                                 Float8GetDatum( sBounds[sSide] ), false,
                                                                 FLOAT8PASSBYVAL ),
                                              InvalidOid, InvalidOid ) );
    }
    return sConditions;
}

/*
 * The planner's requests of vpg_native_text_<op> with a constant text: an index condition of a btree on the
 * native number (the bounds, lossy), and a restriction's selectivity (that of the bounds, the rest of it for
 * <>); anything else is left to PostgreSQL's defaults.
 */
Datum vpg_native_text_support( PG_FUNCTION_ARGS )
{
    Node * sRequest = (Node *)PG_GETARG_POINTER( 0 );

    if( IsA( sRequest, SupportRequestIndexCondition ) )
    {
        SupportRequestIndexCondition * sIndex = (SupportRequestIndexCondition *)sRequest;
        FuncExpr                     * sCall;
        List                         * sConditions;

        if( !is_funcclause( sIndex->node ) || sIndex->indexarg != 0 || sIndex->index->relam != BTREE_AM_OID )
        {
            PG_RETURN_POINTER( NULL );
        }
        sCall = (FuncExpr *)sIndex->node;
        if( list_length( sCall->args ) != 2 || !IsA( lsecond( sCall->args ), Const ) )
        {
            PG_RETURN_POINTER( NULL );
        }
        sConditions = vpgNativeTextBounds( (Node *)linitial( sCall->args ), (Const *)lsecond( sCall->args ),
                                           vpgNativeTextOperator( sIndex->funcid ), sIndex->opfamily );
        if( sConditions == NIL )
        {
            PG_RETURN_POINTER( NULL );
        }
        sIndex->lossy = true;
        PG_RETURN_POINTER( sConditions );
    }
    if( IsA( sRequest, SupportRequestSelectivity ) )
    {
        SupportRequestSelectivity * sSelectivity = (SupportRequestSelectivity *)sRequest;
        stlInt32                    sOperator = vpgNativeTextOperator( sSelectivity->funcid );
        List                      * sConditions;

        if( sSelectivity->is_join || list_length( sSelectivity->args ) != 2 ||
            !IsA( lsecond( sSelectivity->args ), Const ) )
        {
            PG_RETURN_POINTER( NULL );
        }
        /* PostgreSQL's own btree family of its floating types (a catalogue's scan: looked up once) */
        static Oid sFloatFamily = InvalidOid;

        if( !OidIsValid( sFloatFamily ) )
        {
            sFloatFamily = get_opclass_family( GetDefaultOpClass( FLOAT8OID, BTREE_AM_OID ) );
        }
        sConditions = vpgNativeTextBounds( (Node *)linitial( sSelectivity->args ),
                                           (Const *)lsecond( sSelectivity->args ),
                                           ( sOperator == VPG_OP_NE ) ? VPG_OP_EQ : sOperator, sFloatFamily );
        if( sConditions == NIL )
        {
            PG_RETURN_POINTER( NULL );
        }
        sSelectivity->selectivity = clauselist_selectivity( sSelectivity->root, sConditions, sSelectivity->varRelid,
                                                            JOIN_INNER, NULL );
        if( sOperator == VPG_OP_NE )
        {
            sSelectivity->selectivity = 1.0 - sSelectivity->selectivity;
        }
        CLAMP_PROBABILITY( sSelectivity->selectivity );
        PG_RETURN_POINTER( sSelectivity );
    }
    PG_RETURN_POINTER( NULL );
}

} // extern "C"

/* ------------------------------------------------------------------ a native number against a NUMBER value */

/*
 * vpg_native_number_<op>(float8 | float4, numeric): a DOUBLE or REAL against a NUMBER held by PostgreSQL's
 * numeric (a column, or an expression of one), compared by the library as the text road compares: the numeric
 * read as the library reads a NUMBER (one it cannot hold refused), NaN equal to no NUMBER and ordered with
 * none, an infinity beyond every NUMBER.  A numeric that is no NUMBER at all (NaN, an infinity) likewise meets
 * nothing.  The constant side of an index condition is bounded by vpg_native_text_support.
 *
 * vpg_native_key(float8 | float4): the one NUMBER the native number equals by the library's comparison, as a
 * numeric, or NaN (no NUMBER) where none does; an equality written as key(x) = v, v not NaN, hashes, merges
 * and finds v by an index.  Most often the library's own cast of x to NUMBER is the one.
 * The library reduces x to p significant digits (15, 6) in double arithmetic at the exponent its logarithm
 * gives, which may differ from the correctly rounded decimal by a unit of the last digit, or keep a digit
 * fewer just below a power of ten; the NUMBER equal to x is unique (its exponent and digits are fixed by
 * that reduction), so it is among those decimals and their neighbours, each asked of the library itself.
 */
namespace
{

typedef struct vpgNativeNumber
{
    vpgType  mNative;
    stlInt32 mOperator;                       /* -1 for the key */
    vpgPair  mPair;                           /* the native type against a numeric read as NUMBER */
    vpgPair  mImagePair;                      /* the native type against the library's NUMBER image */
    void   * mKept;                           /* the bytes of the numeric last read, in the call site's context */
    stlInt64 mKeptLength;
    bool     mNoNumber;                       /* it was NaN or an infinity */
    stlInt64 mImageLength;                    /* else the NUMBER it reads as */
    alignas( 8 ) stlUInt8 mImage[VPG_SMALL_ROOM];
} vpgNativeNumber;

vpgNativeNumber * vpgNativeNumberSite( FunctionCallInfo fcinfo, bool aKey )
{
    vpgNativeNumber * sSite = (vpgNativeNumber *)fcinfo->flinfo->fn_extra;
    stlErrorStack     sErrorStack;

    if( sSite != NULL )
    {
        return sSite;
    }
    vpgStart();
    sSite = (vpgNativeNumber *)MemoryContextAllocZero( fcinfo->flinfo->fn_mcxt, sizeof( vpgNativeNumber ) );
    {
        Oid * sArgs = NULL;
        int   sCount = 0;

        (void)get_func_signature( fcinfo->flinfo->fn_oid, &sArgs, &sCount );
        sSite->mNative = ( sCount >= 1 && sArgs[0] == FLOAT4OID ) ? VPG_FLOAT4 : VPG_FLOAT8;
        pfree( sArgs );
    }
    sSite->mOperator = aKey ? -1 : vpgNativeTextOperator( fcinfo->flinfo->fn_oid );
    if( !aKey && sSite->mOperator < 0 )
    {
        ereport( ERROR, ( errcode( ERRCODE_UNDEFINED_FUNCTION ), errmsg( "no comparison is named so" ) ) );
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgPreparePair( sSite->mNative, VPG_NUMERIC, &sSite->mPair, &sErrorStack ) != STL_SUCCESS ||
        vpgPreparePair( sSite->mNative, VPG_NUMBER, &sSite->mImagePair, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    fcinfo->flinfo->fn_extra = sSite;
    return sSite;
}

/*
 * The numeric of the library's cast of the native number to NUMBER when the library finds the two equal (the
 * most common answer, made without a text): its base-100 digits as a whole number scaled by its exponent;
 * NULL otherwise.
 */
Numeric vpgNativeCastKey( vpgNativeNumber * aSite, const vpgValue * aNative )
{
    stlUInt8      sImage[VPG_SMALL_ROOM] __attribute__( ( aligned( 8 ) ) );
    vpgValue      sNumber;
    stlInt64      sLength = 0;
    stlBool       sTruth = STL_FALSE;
    stlInt64      sWhole = 0;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCast( aNative, VPG_NUMBER, -1, sImage, sizeof( sImage ), &sLength, &sErrorStack ) != STL_SUCCESS ||
        sLength < 2 || sLength > 10 )
    {
        return NULL;
    }
    sNumber.mType = VPG_NUMBER;
    sNumber.mTypmod = -1;
    sNumber.mData = sImage;
    sNumber.mLength = sLength;
    if( vpgComparePair( &aSite->mImagePair, aNative, &sNumber, VPG_OP_EQ, &sTruth, &sErrorStack ) != STL_SUCCESS ||
        sTruth != STL_TRUE )
    {
        return NULL;
    }
    for( stlInt64 i = 1; i < sLength; i++ )
    {
        sWhole = sWhole * 100 + dtlNumericDigit( sImage[0], sImage[i] );
    }
    if( !DTL_NUMERIC_IS_POSITIVE( sImage[0] ) )
    {
        sWhole = -sWhole;
    }
    /* the last digit's place is 100^(exponent - digits + 1) */
    return int64_div_fast_to_numeric( sWhole,
                                      -2 * ( dtlNumericExponent( sImage[0] ) - (stlInt32)( sLength - 1 ) + 1 ) );
}

/* Whether the library finds the native value equal to the NUMBER a number's text reads as (no: unreadable). */
bool vpgNativeEquals( vpgNativeNumber * aSite, const vpgValue * aNative, const char * aText )
{
    vpgValue      sNumber;
    stlBool       sTruth = STL_FALSE;
    stlErrorStack sErrorStack;

    sNumber.mType = VPG_NUMERIC;
    sNumber.mTypmod = -1;
    sNumber.mData = aText;
    sNumber.mLength = (stlInt64)std::strlen( aText );
    STL_INIT_ERROR_STACK( &sErrorStack );
    return vpgComparePair( &aSite->mPair, aNative, &sNumber, VPG_OP_EQ, &sTruth, &sErrorStack ) == STL_SUCCESS &&
           sTruth == STL_TRUE;
}

} // namespace

extern "C" {

PG_FUNCTION_INFO_V1( vpg_native_number );
PG_FUNCTION_INFO_V1( vpg_native_key );

Datum vpg_native_number( PG_FUNCTION_ARGS )
{
    vpgNativeNumber * sSite = vpgNativeNumberSite( fcinfo, false );
    float8            x = ( sSite->mNative == VPG_FLOAT4 ) ? (float8)PG_GETARG_FLOAT4( 0 ) : PG_GETARG_FLOAT8( 0 );
    struct varlena  * sRaw = pg_detoast_datum_packed( (struct varlena *)DatumGetPointer( PG_GETARG_DATUM( 1 ) ) );
    stlInt64          sRawLength = VARSIZE_ANY_EXHDR( sRaw );
    vpgArg            sNative;
    vpgValue          sNumber;
    stlBool           sTruth = STL_FALSE;
    stlErrorStack     sErrorStack;

    /* the numeric is read (and refused) whatever the native number, once while a call site meets the same one */
    if( sSite->mKept == NULL || sSite->mKeptLength != sRawLength ||
        std::memcmp( sSite->mKept, VARDATA_ANY( sRaw ), sRawLength ) != 0 )
    {
        char   * sText = DatumGetCString( DirectFunctionCall1( numeric_out, PG_GETARG_DATUM( 1 ) ) );
        vpgValue sRead = { VPG_NUMERIC, -1, sText, (stlInt64)std::strlen( sText ) };
        stlInt64 sLength = 0;

        if( sSite->mKept != NULL )
        {
            pfree( sSite->mKept );
            sSite->mKept = NULL;
        }
        /* NaN and the infinities are no NUMBER */
        sSite->mNoNumber = ( std::strcmp( sText, "NaN" ) == 0 || std::strchr( sText, 'I' ) != NULL );
        if( !sSite->mNoNumber )
        {
            /* the NUMBER a NUMBER compares it as (its digits as they are, no typmod's rounding): its image is
               the key the number family hashes it by */
            const void * sKey = NULL;

            STL_INIT_ERROR_STACK( &sErrorStack );
            if( vpgHashKey( &sRead, STL_TRUE, sSite->mImage, &sKey, &sLength, &sErrorStack ) != STL_SUCCESS ||
                sLength > (stlInt64)sizeof( sSite->mImage ) )
            {
                vpgRaise( &sErrorStack );
            }
            std::memmove( sSite->mImage, sKey, sLength );
            sSite->mImageLength = sLength;
        }
        pfree( sText );
        sSite->mKept = MemoryContextAlloc( fcinfo->flinfo->fn_mcxt, sRawLength + 1 );
        std::memcpy( sSite->mKept, VARDATA_ANY( sRaw ), sRawLength );
        sSite->mKeptLength = sRawLength;
    }
    if( (Pointer)sRaw != DatumGetPointer( PG_GETARG_DATUM( 1 ) ) )
    {
        pfree( sRaw );
    }
    if( sSite->mNoNumber || std::isnan( x ) )
    {
        PG_RETURN_BOOL( sSite->mOperator == VPG_OP_NE );
    }
    if( std::isinf( x ) )
    {
        PG_RETURN_BOOL( vpgOrderTruth( sSite->mOperator, ( x > 0 ) ? 1 : -1 ) );
    }
    vpgTakeArg( PG_GETARG_DATUM( 0 ), sSite->mNative, -1, &sNative );
    sNumber.mType = VPG_NUMBER;
    sNumber.mTypmod = -1;
    sNumber.mData = sSite->mImage;
    sNumber.mLength = sSite->mImageLength;
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgComparePair( &sSite->mImagePair, &sNative.mValue, &sNumber, sSite->mOperator, &sTruth, &sErrorStack ) !=
        STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_BOOL( sTruth == STL_TRUE );
}

/*
 * vpg_native_bound(numeric v, int4 p, bool low): the low or high bound of the native numbers of p significant
 * digits the library can find equal to v (more than half a unit of v's p-th digit either side, in double
 * precision), so that an index on the native number finds them: a NUMBER no double holds (beyond the doubles,
 * or non-zero below 1e-300, NaN above all) bounded by an infinity, or by zero and the sign's side of 1e-300.
 * No CASE of SQL: the equality's body stays one a simple CASE's operand can be put into.
 */
PG_FUNCTION_INFO_V1( vpg_native_bound );

Datum vpg_native_bound( PG_FUNCTION_ARGS )
{
    static Numeric sHuge = NULL;
    static Numeric sTiny = NULL;
    Numeric        v = PG_GETARG_NUMERIC( 0 );
    stlInt32       sDigits = PG_GETARG_INT32( 1 );
    bool           sLow = PG_GETARG_BOOL( 2 );
    stlInt32       sSign;
    bool           sNegative;
    float8         sSpread;
    float8         sBelow;
    float8         sAbove;

    if( sHuge == NULL )
    {
        MemoryContext sOld = MemoryContextSwitchTo( TopMemoryContext );
        Numeric       sMade = DatumGetNumeric( DirectFunctionCall3( numeric_in, CStringGetDatum( "1e308" ),
                                                                    ObjectIdGetDatum( InvalidOid ), Int32GetDatum( -1 ) ) );

        sTiny = DatumGetNumeric( DirectFunctionCall3( numeric_in, CStringGetDatum( "1e-300" ),
                                                      ObjectIdGetDatum( InvalidOid ), Int32GetDatum( -1 ) ) );
        MemoryContextSwitchTo( sOld );
        sHuge = sMade;
    }
    /* (numeric_cmp orders NaN above every number and the infinities at the ends, as SQL's comparison does) */
    if( DatumGetInt32( DirectFunctionCall2( numeric_cmp, NumericGetDatum( v ), NumericGetDatum( sHuge ) ) ) > 0 )
    {
        PG_RETURN_FLOAT8( std::numeric_limits<float8>::infinity() );
    }
    sSign = DatumGetInt32( DirectFunctionCall2( numeric_cmp, NumericGetDatum( v ),
                                                NumericGetDatum( int64_to_numeric( 0 ) ) ) );
    sNegative = sSign < 0;
    if( sNegative && DatumGetInt32( DirectFunctionCall2( numeric_cmp, DirectFunctionCall1( numeric_uminus,
                                                                                           NumericGetDatum( v ) ),
                                                         NumericGetDatum( sHuge ) ) ) > 0 )
    {
        PG_RETURN_FLOAT8( -std::numeric_limits<float8>::infinity() );
    }
    if( DatumGetInt32( DirectFunctionCall2( numeric_cmp, DirectFunctionCall1( numeric_abs, NumericGetDatum( v ) ),
                                            NumericGetDatum( sTiny ) ) ) < 0 )
    {
        if( sSign == 0 )
        {
            PG_RETURN_FLOAT8( 0.0 );
        }
        PG_RETURN_FLOAT8( sLow ? ( sNegative ? -1e-300 : 0.0 ) : ( sNegative ? 0.0 : 1e-300 ) );
    }
    sSpread = 6 * std::pow( 0.1, sDigits );
    sBelow = 1 - sSpread;
    sAbove = 1 + sSpread;
    PG_RETURN_FLOAT8( DatumGetFloat8( DirectFunctionCall1( numeric_float8, NumericGetDatum( v ) ) ) *
                      ( ( sLow != sNegative ) ? sBelow : sAbove ) );
}

Datum vpg_native_key( PG_FUNCTION_ARGS )
{
    vpgNativeNumber * sSite = vpgNativeNumberSite( fcinfo, true );
    float8            x = ( sSite->mNative == VPG_FLOAT4 ) ? (float8)PG_GETARG_FLOAT4( 0 ) : PG_GETARG_FLOAT8( 0 );
    stlInt32          sDigits = ( sSite->mNative == VPG_FLOAT4 ) ? 6 : 15;
    vpgArg            sNative;
    char              sText[48];

    Numeric           sKey;

    if( !std::isfinite( x ) )
    {
        PG_RETURN_DATUM( DirectFunctionCall3( numeric_in, CStringGetDatum( "NaN" ), ObjectIdGetDatum( InvalidOid ),
                                              Int32GetDatum( -1 ) ) );
    }
    vpgTakeArg( PG_GETARG_DATUM( 0 ), sSite->mNative, -1, &sNative );
    if( x == 0 )
    {
        if( vpgNativeEquals( sSite, &sNative.mValue, "0" ) )
        {
            PG_RETURN_NUMERIC( int64_to_numeric( 0 ) );
        }
        PG_RETURN_DATUM( DirectFunctionCall3( numeric_in, CStringGetDatum( "NaN" ), ObjectIdGetDatum( InvalidOid ),
                                              Int32GetDatum( -1 ) ) );
    }
    sKey = vpgNativeCastKey( sSite, &sNative.mValue );
    if( sKey != NULL )
    {
        PG_RETURN_NUMERIC( sKey );
    }
    /* the correctly rounded decimal of q digits, q = p and p - 1 (where x lies just below a power of ten the
       library may take its exponent as that power's, and keep a digit fewer): the whole number M and its
       exponent, then M, a unit of its last digit either side, and below a power of ten the q nines under it */
    for( stlInt32 sKept = sDigits; sKept >= sDigits - 1; sKept-- )
    {
        stlInt64 sMantissa = 0;
        long     sExponent = 0;
        stlInt64 sPower = 1;

        for( stlInt32 i = 1; i < sKept; i++ )
        {
            sPower *= 10;
        }
        (void)stlSnprintf( sText, sizeof( sText ), "%.*e", (int)( sKept - 1 ), std::fabs( x ) );
        for( const char * c = sText; *c != '\0' && *c != 'e'; c++ )
        {
            if( *c >= '0' && *c <= '9' )
            {
                sMantissa = sMantissa * 10 + ( *c - '0' );
            }
        }
        {
            const char * sE = std::strchr( sText, 'e' );
            sExponent = ( sE != NULL ) ? std::strtol( sE + 1, NULL, 10 ) : 0;
        }
        struct { stlInt64 mMantissa; long mExponent; } sCandidates[4] = {
            { sMantissa, sExponent }, { sMantissa + 1, sExponent }, { sMantissa - 1, sExponent },
            { sPower * 10 - 1, sExponent - 1 } };
        stlInt32 sCount = ( sMantissa == sPower ) ? 4 : 3;

        for( stlInt32 i = 0; i < sCount; i++ )
        {
            (void)stlSnprintf( sText, sizeof( sText ), "%s%ldE%ld", ( x < 0 ) ? "-" : "",
                               (long)sCandidates[i].mMantissa, sCandidates[i].mExponent - ( sKept - 1 ) );
            if( vpgNativeEquals( sSite, &sNative.mValue, sText ) )
            {
                PG_RETURN_DATUM( DirectFunctionCall3( numeric_in, CStringGetDatum( sText ),
                                                      ObjectIdGetDatum( InvalidOid ), Int32GetDatum( -1 ) ) );
            }
        }
    }
    PG_RETURN_DATUM( DirectFunctionCall3( numeric_in, CStringGetDatum( "NaN" ), ObjectIdGetDatum( InvalidOid ),
                                          Int32GetDatum( -1 ) ) );
}

} // extern "C"

namespace
{

} // namespace

namespace
{

/*
 * The store's SQL functions that each statement's planner inlines (a number against a number's text): the body
 * PostgreSQL keeps of each (a RETURN body, already analysed), read once per backend instead of at every call
 * site, and forgotten when any function changes.  Only a body PostgreSQL would inline itself is kept: one
 * expression of its arguments, no more volatile than the function, strict if the function is, each argument met
 * (once exactly where the function is strict); an argument met more than once is put in only where it is a
 * column, a constant, a parameter or a CASE's operand, which cost nothing to read again (PostgreSQL's test
 * is a cost).
 */
constexpr stlInt32 VPG_KEPT_ARGS = 64;

typedef struct vpgKeptBody
{
    Oid      mFunction;
    stlInt32 mArgCount;
    uint64   mRepeated;  /* bit i: argument i met more than once */
    Node   * mBody;      /* NULL: a body left to PostgreSQL */
} vpgKeptBody;

constexpr stlInt32 VPG_KEPT_BODIES = 512;

MemoryContext gVpgBodyContext = NULL;
vpgKeptBody   gVpgBodies[VPG_KEPT_BODIES];
stlInt32      gVpgBodyCount = 0;
uint64        gVpgBodyGeneration = 0;      /* how many times a function changed */
bool          gVpgBodyCallback = false;

void vpgForgetBodies( Datum aArg, int aCacheId, uint32 aHash )
{
    (void)aArg; (void)aCacheId; (void)aHash;
    gVpgBodyGeneration++;
    gVpgBodyCount = 0;
    if( gVpgBodyContext != NULL )
    {
        MemoryContextReset( gVpgBodyContext );
    }
}

typedef struct vpgParamUse
{
    stlInt32 mArgCount;
    stlInt32 mUses[FUNC_MAX_ARGS];
    bool     mOther;     /* a parameter that is none of the arguments */
} vpgParamUse;

bool vpgCountParams( Node * aNode, vpgParamUse * aUse )
{
    if( aNode == NULL )
    {
        return false;
    }
    if( IsA( aNode, Param ) )
    {
        Param * sParam = (Param *)aNode;
        if( sParam->paramkind != PARAM_EXTERN || sParam->paramid < 1 || sParam->paramid > aUse->mArgCount )
        {
            aUse->mOther = true;
        }
        else
        {
            aUse->mUses[sParam->paramid - 1]++;
        }
        return false;
    }
    return expression_tree_walker( aNode, (bool ( * )())(void ( * )( void ))vpgCountParams, aUse );
}

Node * vpgReadBody( Oid aFunction, stlInt32 * aArgCount, uint64 * aRepeated )
{
    HeapTuple    sTuple = SearchSysCache1( PROCOID, ObjectIdGetDatum( aFunction ) );
    Form_pg_proc sProc;
    bool         sNull = true;
    Datum        sBody;
    Node       * sRead;
    List       * sQueries;
    Query      * sQuery;
    Node       * sExpr = NULL;
    vpgParamUse  sUse;

    if( !HeapTupleIsValid( sTuple ) )
    {
        return NULL;
    }
    sProc = (Form_pg_proc)GETSTRUCT( sTuple );
    *aArgCount = sProc->pronargs;
    sBody = SysCacheGetAttr( PROCOID, sTuple, Anum_pg_proc_prosqlbody, &sNull );
    if( sNull || sProc->prolang != SQLlanguageId || sProc->prokind != PROKIND_FUNCTION || sProc->proretset ||
        sProc->prosecdef || !heap_attisnull( sTuple, Anum_pg_proc_proconfig, NULL ) ||
        sProc->pronargs > VPG_KEPT_ARGS )
    {
        ReleaseSysCache( sTuple );
        return NULL;
    }
    sRead = (Node *)stringToNode( TextDatumGetCString( sBody ) );
    sQueries = IsA( sRead, List ) ? linitial_node( List, (List *)sRead ) : list_make1( sRead );
    if( list_length( sQueries ) == 1 )
    {
        sQuery = linitial_node( Query, sQueries );
        if( sQuery->commandType == CMD_SELECT && sQuery->utilityStmt == NULL && !sQuery->hasAggs &&
            !sQuery->hasWindowFuncs && !sQuery->hasTargetSRFs && !sQuery->hasSubLinks && !sQuery->hasForUpdate &&
            sQuery->rtable == NIL && sQuery->cteList == NIL && sQuery->jointree != NULL &&
            sQuery->jointree->fromlist == NIL && sQuery->jointree->quals == NULL && sQuery->groupClause == NIL &&
            sQuery->groupingSets == NIL && sQuery->havingQual == NULL && sQuery->windowClause == NIL &&
            sQuery->distinctClause == NIL && sQuery->sortClause == NIL && sQuery->limitOffset == NULL &&
            sQuery->limitCount == NULL && sQuery->setOperations == NULL && list_length( sQuery->targetList ) == 1 )
        {
            sExpr = (Node *)( (TargetEntry *)linitial( sQuery->targetList ) )->expr;
        }
    }
    if( sExpr != NULL )
    {
        std::memset( &sUse, 0, sizeof( sUse ) );
        sUse.mArgCount = sProc->pronargs;
        (void)vpgCountParams( sExpr, &sUse );
        /* (a strict function's every argument, as PostgreSQL asks, so that a NULL one still gives NULL) */
        for( stlInt32 i = 0; i < sUse.mArgCount; i++ )
        {
            sUse.mOther = sUse.mOther || ( sProc->proisstrict && sUse.mUses[i] == 0 );
            if( sUse.mUses[i] > 1 )
            {
                *aRepeated |= (uint64)1 << i;
            }
        }
        if( sUse.mOther || exprType( sExpr ) != sProc->prorettype ||
            ( sProc->proisstrict && contain_nonstrict_functions( sExpr ) ) ||
            ( sProc->provolatile == PROVOLATILE_IMMUTABLE && contain_mutable_functions( sExpr ) ) ||
            ( sProc->provolatile == PROVOLATILE_STABLE && contain_volatile_functions( sExpr ) ) )
        {
            sExpr = NULL;
        }
    }
    ReleaseSysCache( sTuple );
    return sExpr;
}

Node * vpgKeptBodyOf( Oid aFunction, stlInt32 * aArgCount, uint64 * aRepeated )
{
    MemoryContext sOld;
    Node        * sBody;
    uint64        sGeneration = gVpgBodyGeneration;

    *aArgCount = -1;
    *aRepeated = 0;
    for( stlInt32 i = 0; i < gVpgBodyCount; i++ )
    {
        if( gVpgBodies[i].mFunction == aFunction )
        {
            *aArgCount = gVpgBodies[i].mArgCount;
            *aRepeated = gVpgBodies[i].mRepeated;
            return gVpgBodies[i].mBody;
        }
    }
    if( !gVpgBodyCallback )
    {
        CacheRegisterSyscacheCallback( PROCOID, vpgForgetBodies, (Datum)0 );
        gVpgBodyCallback = true;
    }
    if( gVpgBodyContext == NULL )
    {
        gVpgBodyContext = AllocSetContextCreate( CacheMemoryContext, "velpgtypes kept bodies", ALLOCSET_SMALL_SIZES );
    }
    /* read in the caller's context (a change met while reading forgets the kept ones), kept as read only when
       no function changed meanwhile; else PostgreSQL inlines this call itself */
    sBody = vpgReadBody( aFunction, aArgCount, aRepeated );
    if( sGeneration != gVpgBodyGeneration )
    {
        return NULL;
    }
    if( gVpgBodyCount < VPG_KEPT_BODIES )
    {
        sOld = MemoryContextSwitchTo( gVpgBodyContext );
        gVpgBodies[gVpgBodyCount].mBody = (Node *)copyObjectImpl( sBody );
        MemoryContextSwitchTo( sOld );
        gVpgBodies[gVpgBodyCount].mFunction = aFunction;
        gVpgBodies[gVpgBodyCount].mArgCount = *aArgCount;
        gVpgBodies[gVpgBodyCount].mRepeated = *aRepeated;
        gVpgBodyCount++;
    }
    return sBody;
}

typedef struct vpgArgsIn
{
    List * mArgs;
} vpgArgsIn;

Node * vpgPutArgs( Node * aNode, vpgArgsIn * aIn )
{
    if( aNode == NULL )
    {
        return NULL;
    }
    if( IsA( aNode, Param ) && ( (Param *)aNode )->paramkind == PARAM_EXTERN )
    {
        return (Node *)copyObjectImpl( list_nth( aIn->mArgs, ( (Param *)aNode )->paramid - 1 ) );
    }
    return expression_tree_mutator( aNode, (Node * ( * )())(void ( * )( void ))vpgPutArgs, aIn );
}

bool vpgHasCaseTest( Node * aNode, void * aContext )
{
    if( aNode == NULL )
    {
        return false;
    }
    if( IsA( aNode, CaseTestExpr ) )
    {
        return true;
    }
    return expression_tree_walker( aNode, (bool ( * )())(void ( * )( void ))vpgHasCaseTest, aContext );
}

/* an argument read again at no cost where a body meets it more than once */
bool vpgCheapArg( Node * aArg )
{
    while( aArg != NULL && IsA( aArg, RelabelType ) )
    {
        aArg = (Node *)( (RelabelType *)aArg )->arg;
    }
    return aArg != NULL && ( IsA( aArg, Var ) || IsA( aArg, Const ) || IsA( aArg, Param ) || IsA( aArg, CaseTestExpr ) );
}

/* a node under which a CaseTestExpr means another value than the one of a simple CASE around the call */
bool vpgHasCaseContext( Node * aNode, void * aContext )
{
    if( aNode == NULL )
    {
        return false;
    }
    /* (a CASE of no operand, CASE WHEN ..., too: PostgreSQL's executor reads a CaseTestExpr in its WHEN as the
       operand of none) */
    if( IsA( aNode, CaseExpr ) || IsA( aNode, CaseTestExpr ) || IsA( aNode, ArrayCoerceExpr ) ||
        IsA( aNode, SubscriptingRef ) || IsA( aNode, FieldStore ) )
    {
        return true;
    }
    return expression_tree_walker( aNode, (bool ( * )())(void ( * )( void ))vpgHasCaseContext, aContext );
}

} // namespace

extern "C" {

PG_FUNCTION_INFO_V1( vpg_kept_body_support );

/*
 * The planner's simplification of a call of such a function: its kept body with the call's arguments put in
 * and folded, as PostgreSQL's own inlining makes it; anything else (a body not kept, a CASE's operand as an
 * argument of a body that could take it for its own) left to PostgreSQL.
 */
Datum vpg_kept_body_support( PG_FUNCTION_ARGS )
{
    Node                   * sRequest = (Node *)PG_GETARG_POINTER( 0 );
    SupportRequestSimplify * sSimplify;
    Node                   * sBody;
    stlInt32                 sArgCount = -1;
    uint64                   sRepeated = 0;
    Oid                      sFunction;
    vpgArgsIn                sIn;

    if( !IsA( sRequest, SupportRequestSimplify ) )
    {
        PG_RETURN_POINTER( NULL );
    }
    sSimplify = (SupportRequestSimplify *)sRequest;
    sFunction = sSimplify->fcall->funcid;
    /* what keeps PostgreSQL from inlining a call keeps this too: a caller who may not run it, a hook on it */
    if( sSimplify->fcall->funcvariadic ||
        pg_proc_aclcheck( sFunction, GetUserId(), ACL_EXECUTE ) != ACLCHECK_OK || FmgrHookIsNeeded( sFunction ) )
    {
        PG_RETURN_POINTER( NULL );
    }
    sBody = vpgKeptBodyOf( sFunction, &sArgCount, &sRepeated );
    if( sBody == NULL || sArgCount != list_length( sSimplify->fcall->args ) )
    {
        PG_RETURN_POINTER( NULL );
    }
    for( stlInt32 i = 0; i < sArgCount; i++ )
    {
        if( ( ( sRepeated >> i ) & 1 ) != 0 && !vpgCheapArg( (Node *)list_nth( sSimplify->fcall->args, i ) ) )
        {
            PG_RETURN_POINTER( NULL );
        }
    }
    /* a simple CASE's operand as an argument (each WHEN of CASE e, as DECODE and IN are written, meets e so):
       PostgreSQL inlines no such call, lest a CASE of the body take the operand for its own; a body with
       nothing that gives a CaseTestExpr a meaning of its own takes it as the call did */
    if( vpgHasCaseTest( (Node *)sSimplify->fcall->args, NULL ) && vpgHasCaseContext( sBody, NULL ) )
    {
        PG_RETURN_POINTER( NULL );
    }
    /* a plan kept by a session is made again when the function changes, as for an inlined one */
    if( sSimplify->root != NULL )
    {
        record_plan_function_dependency( sSimplify->root, sFunction );
    }
    sIn.mArgs = sSimplify->fcall->args;
    PG_RETURN_POINTER( eval_const_expressions( sSimplify->root, vpgPutArgs( sBody, &sIn ) ) );
}

} // extern "C"

extern "C" {

Datum vpg_eq( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_EQ ) ); }
Datum vpg_ne( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_NE ) ); }
Datum vpg_lt( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_LT ) ); }
Datum vpg_le( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_LE ) ); }
Datum vpg_gt( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_GT ) ); }
Datum vpg_ge( PG_FUNCTION_ARGS ) { PG_RETURN_BOOL( vpgCompareCall( fcinfo, VPG_OP_GE ) ); }
Datum vpg_cmp( PG_FUNCTION_ARGS ) { PG_RETURN_INT32( vpgOrderCall( fcinfo ) ); }
Datum vpg_hash( PG_FUNCTION_ARGS ) { return vpgHashCall( fcinfo, STL_FALSE ); }
Datum vpg_hash_number( PG_FUNCTION_ARGS ) { return vpgHashCall( fcinfo, STL_TRUE ); }
Datum vpg_add( PG_FUNCTION_ARGS ) { return vpgArithmeticCall( fcinfo, '+' ); }
Datum vpg_sub( PG_FUNCTION_ARGS ) { return vpgArithmeticCall( fcinfo, '-' ); }
Datum vpg_mul( PG_FUNCTION_ARGS ) { return vpgArithmeticCall( fcinfo, '*' ); }
Datum vpg_div( PG_FUNCTION_ARGS ) { return vpgArithmeticCall( fcinfo, '/' ); }
Datum vpg_neg( PG_FUNCTION_ARGS ) { return vpgArithmeticCall( fcinfo, '-' ); }
Datum vpg_smaller( PG_FUNCTION_ARGS ) { return vpgPickCall( fcinfo, false ); }
Datum vpg_larger( PG_FUNCTION_ARGS ) { return vpgPickCall( fcinfo, true ); }

/* casts: (source, target modifier, explicit) -> target */
Datum vpg_cast( PG_FUNCTION_ARGS )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, true );
    stlInt32      sTypmod = ( PG_NARGS() > 1 ) ? PG_GETARG_INT32( 1 ) : -1;
    vpgArg        sArg;
    vpgOut        sOut;
    stlInt64      sLength = 0;
    stlErrorStack sErrorStack;

    /* a CAST written as one is the library's cast; an assignment to a column writes the value as the server does */
    bool          sExplicit = ( PG_NARGS() > 2 ) ? PG_GETARG_BOOL( 2 ) : true;

    vpgTakeArg( PG_GETARG_DATUM( 0 ), sCall->mArgs[0], vpgFirstArgTypmod( fcinfo ), &sArg );
    vpgPrepareOut( sCall->mResult, sExplicit ? vpgCastRoom( &sArg.mValue, sCall->mResult, sTypmod ) :
                                               vpgAssignRoom( &sArg.mValue, sCall->mResult, sTypmod ), &sOut );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( ( sExplicit ? vpgCast( &sArg.mValue, sCall->mResult, sTypmod, sOut.mBuffer, sOut.mSize, &sLength,
                               &sErrorStack ) :
                      vpgAssign( &sArg.mValue, sCall->mResult, sTypmod, sOut.mBuffer, sOut.mSize, &sLength,
                                 &sErrorStack ) ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_DATUM( vpgOutDatum( &sOut, sLength ) );
}

/*
 * PostgreSQL's own timestamp, time or interval (LOCALTIMESTAMP, TO_TIMESTAMP, LOCALTIME, the difference of two
 * timestamps) as the module's type the function returns, at the modifier given: the library's value made from
 * the fields PostgreSQL breaks it into.  The year n BC is the system's year -n.  A value PostgreSQL holds and
 * no date can (an infinity) is given as a day no month has, which the library refuses as it refuses any.
 */
PG_FUNCTION_INFO_V1( vpg_from_pg );

Datum vpg_from_pg( PG_FUNCTION_ARGS )
{
    vpgType     * sTarget = (vpgType *)fcinfo->flinfo->fn_extra;
    stlInt32      sTypmod = PG_GETARG_INT32( 1 );
    vpgFields     sFields;
    vpgOut        sOut;
    stlInt64      sLength = 0;
    stlErrorStack sErrorStack;

    if( sTarget == NULL )
    {
        vpgStart();
        sTarget = (vpgType *)MemoryContextAlloc( fcinfo->flinfo->fn_mcxt, sizeof( vpgType ) );
        *sTarget = vpgTypeOfOid( get_func_rettype( fcinfo->flinfo->fn_oid ) );
        fcinfo->flinfo->fn_extra = sTarget;
    }
    std::memset( &sFields, 0, sizeof( sFields ) );
    switch( *sTarget )
    {
        case VPG_DATE:
        case VPG_TIMESTAMP:
        {
            Timestamp     sStamp = PG_GETARG_TIMESTAMP( 0 );
            struct pg_tm  sTm;
            fsec_t        sFraction = 0;

            if( TIMESTAMP_NOT_FINITE( sStamp ) || ( timestamp2tm( sStamp, NULL, &sTm, &sFraction, NULL, NULL ) != 0 ) )
            {
                sFields.mYear = 1;
                break;
            }
            /* PostgreSQL's year is astronomical: 0 is 1 BC */
            sFields.mYear = ( sTm.tm_year > 0 ) ? sTm.tm_year : sTm.tm_year - 1;
            sFields.mMonth = sTm.tm_mon;
            sFields.mDay = sTm.tm_mday;
            sFields.mHour = sTm.tm_hour;
            sFields.mMinute = sTm.tm_min;
            sFields.mSecond = sTm.tm_sec;
            sFields.mMicrosecond = sFraction;
            break;
        }
        case VPG_TIME:
        {
            TimeADT sTime = PG_GETARG_TIMEADT( 0 );

            sFields.mHour = (stlInt32)( sTime / USECS_PER_HOUR );
            sFields.mMinute = (stlInt32)( ( sTime / USECS_PER_MINUTE ) % MINS_PER_HOUR );
            sFields.mSecond = (stlInt32)( ( sTime / USECS_PER_SEC ) % SECS_PER_MINUTE );
            sFields.mMicrosecond = (stlInt32)( sTime % USECS_PER_SEC );
            break;
        }
        case VPG_INTERVAL_YM:
        case VPG_INTERVAL_DS:
        {
            Interval * sSpan = PG_GETARG_INTERVAL_P( 0 );

            sFields.mMonths = sSpan->month;
            sFields.mMicroseconds = (__int128)sSpan->day * USECS_PER_DAY + sSpan->time;
            if( ( *sTarget == VPG_INTERVAL_DS ) && ( sSpan->month != 0 ) )
            {
                /* months are no day-second interval's */
                STL_INIT_ERROR_STACK( &sErrorStack );
                (void)vpgRefuseCast( VPG_INTERVAL_YM, VPG_INTERVAL_DS, &sErrorStack );
                vpgRaise( &sErrorStack );
            }
            break;
        }
        default:
            ereport( ERROR, ( errcode( ERRCODE_DATATYPE_MISMATCH ),
                              errmsg( "no datetime of PostgreSQL's is made a value of type %u",
                                      get_func_rettype( fcinfo->flinfo->fn_oid ) ) ) );
    }
    vpgPrepareOut( *sTarget, VPG_SMALL_ROOM, &sOut );
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgFromFields( *sTarget, sTypmod, &sFields, sOut.mBuffer, sOut.mSize, &sLength, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    PG_RETURN_DATUM( vpgOutDatum( &sOut, sLength ) );
}

Datum vpg_refuse( PG_FUNCTION_ARGS )
{
    vpgCallInfo * sCall = vpgCall( fcinfo, true );
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    (void)vpgRefuseCast( sCall->mArgs[0], sCall->mResult, &sErrorStack );
    vpgRaise( &sErrorStack );
    PG_RETURN_NULL();
}

/* The catalogue: one row per type, family, comparison, hash function, cast, operator and aggregate. */
Datum vpg_catalog( PG_FUNCTION_ARGS )
{
    ReturnSetInfo       * sSet = (ReturnSetInfo *)fcinfo->resultinfo;
    const vpgCatalogRow * sRows;
    stlInt32              sCount = 0;

    vpgStart();
    InitMaterializedSRF( fcinfo, 0 );
    sRows = vpgCatalog( &sCount );
    for( stlInt32 i = 0; i < sCount; i++ )
    {
        const vpgCatalogRow * sRow = &sRows[i];
        Datum                 sValues[15];
        bool                  sNulls[15];
        const char          * sTexts[11];
        vpgType               sTypes[3] = { sRow->mLeft, sRow->mRight, sRow->mResult };

        sTexts[0] = sRow->mKind;
        sTexts[1] = sRow->mName;
        for( int j = 0; j < 3; j++ )
        {
            bool sKnown = ( sTypes[j] >= 0 ) && ( sTypes[j] < VPG_TYPE_COUNT );
            sTexts[2 + j * 2] = sKnown ? gVpgTypes[sTypes[j]].mSqlName : NULL;
            sTexts[3 + j * 2] = sKnown ? gVpgTypes[sTypes[j]].mKey : NULL;
        }
        sTexts[8] = sRow->mFamily;
        sTexts[9] = sRow->mContext;
        sTexts[10] = sRow->mHow;
        for( int j = 0; j < 11; j++ )
        {
            sNulls[j] = ( sTexts[j] == NULL );
            sValues[j] = sNulls[j] ? (Datum)0 : CStringGetTextDatum( sTexts[j] );
        }
        if( std::strcmp( sRow->mKind, "type" ) == 0 )
        {
            const vpgTypeDef * sType = &gVpgTypes[sRow->mLeft];
            sValues[11] = Int32GetDatum( sType->mLength );
            sValues[12] = BoolGetDatum( sType->mByValue == STL_TRUE );
            sValues[13] = CStringGetTextDatum( sType->mAlign );
            sValues[14] = CStringGetTextDatum( sType->mStorage );
            sNulls[11] = sNulls[12] = sNulls[13] = sNulls[14] = false;
        }
        else
        {
            sNulls[11] = sNulls[12] = sNulls[13] = sNulls[14] = true;
            sValues[11] = sValues[12] = sValues[13] = sValues[14] = (Datum)0;
        }
        tuplestore_putvalues( sSet->setResult, sSet->setDesc, sValues, sNulls );
    }
    return (Datum)0;
}

/* ------------------------------------------------------------------ the store's row trigger */

namespace
{

/* What the store's row trigger does to a column: an empty value of a character or binary type is NULL to the server. */
#define VPG_ROW_KEPT    0
#define VPG_ROW_EMPTY   1

typedef struct vpgRowColumn
{
    stlInt32 mKind;
} vpgRowColumn;

typedef struct vpgRowInfo
{
    Oid            mRelation;
    int            mCount;
    bool           mAny;
    vpgRowColumn * mColumns;
} vpgRowInfo;

/* What the trigger does to each column of the relation, looked up once per statement. */
vpgRowInfo * vpgRowOf( FunctionCallInfo fcinfo, Relation aRelation )
{
    vpgRowInfo * sInfo = (vpgRowInfo *)fcinfo->flinfo->fn_extra;
    TupleDesc    sDesc = RelationGetDescr( aRelation );

    if( ( sInfo != NULL ) && ( sInfo->mRelation == RelationGetRelid( aRelation ) ) && ( sInfo->mCount == sDesc->natts ) )
    {
        return sInfo;
    }
    vpgStart();
    vpgLookUpOwnTypes();
    sInfo = (vpgRowInfo *)MemoryContextAllocZero( fcinfo->flinfo->fn_mcxt, sizeof( vpgRowInfo ) );
    sInfo->mColumns = (vpgRowColumn *)MemoryContextAllocZero( fcinfo->flinfo->fn_mcxt,
                                                              sizeof( vpgRowColumn ) * ( sDesc->natts + 1 ) );
    sInfo->mRelation = RelationGetRelid( aRelation );
    sInfo->mCount = sDesc->natts;
    for( int i = 0; i < sDesc->natts; i++ )
    {
        Form_pg_attribute sAttr = TupleDescAttr( sDesc, i );
        Oid               sBase;
        bool              sEmptyIsNull;

        if( sAttr->attisdropped )
        {
            continue;
        }
        sBase = getBaseType( sAttr->atttypid );
        sEmptyIsNull = ( sBase == TEXTOID ) || ( sBase == VARCHAROID ) || ( sBase == BPCHAROID );
        for( vpgType t = VPG_CHAR; t <= VPG_LONGVARBINARY; t++ )
        {
            sEmptyIsNull = sEmptyIsNull || ( OidIsValid( gVpgOwnOids[t] ) && ( sBase == gVpgOwnOids[t] ) );
        }
        if( !sEmptyIsNull )
        {
            continue;
        }
        sInfo->mColumns[i].mKind = VPG_ROW_EMPTY;
        sInfo->mAny = true;
    }
    fcinfo->flinfo->fn_extra = sInfo;
    return sInfo;
}

} // namespace

/* BEFORE INSERT OR UPDATE, FOR EACH ROW: the row as the server keeps it (vpgRowOf). */
Datum vpg_empty_is_null( PG_FUNCTION_ARGS )
{
    TriggerData  * sData = (TriggerData *)fcinfo->context;
    HeapTuple      sTuple;
    TupleDesc      sDesc;
    vpgRowInfo   * sInfo;
    Datum        * sValues = NULL;
    bool         * sNulls = NULL;
    bool         * sReplaced = NULL;

    if( !CALLED_AS_TRIGGER( fcinfo ) || !TRIGGER_FIRED_FOR_ROW( sData->tg_event ) ||
        !TRIGGER_FIRED_BEFORE( sData->tg_event ) || TRIGGER_FIRED_BY_DELETE( sData->tg_event ) )
    {
        ereport( ERROR, ( errcode( ERRCODE_E_R_I_E_TRIGGER_PROTOCOL_VIOLATED ),
                          errmsg( "vpg_empty_is_null runs before a row's insert or update alone" ) ) );
    }
    sTuple = TRIGGER_FIRED_BY_UPDATE( sData->tg_event ) ? sData->tg_newtuple : sData->tg_trigtuple;
    sDesc = RelationGetDescr( sData->tg_relation );
    sInfo = vpgRowOf( fcinfo, sData->tg_relation );
    if( !sInfo->mAny )
    {
        return PointerGetDatum( sTuple );
    }
    for( int i = 0; i < sDesc->natts; i++ )
    {
        const vpgRowColumn * sColumn = &sInfo->mColumns[i];
        bool                 sNull;
        Datum                sValue;

        if( sColumn->mKind == VPG_ROW_KEPT )
        {
            continue;
        }
        sValue = heap_getattr( sTuple, i + 1, sDesc, &sNull );
        if( sNull )
        {
            continue;
        }
        if( toast_raw_datum_size( sValue ) != VARHDRSZ )
        {
            continue;
        }
        if( sValues == NULL )
        {
            sValues = (Datum *)palloc0( sizeof( Datum ) * sDesc->natts );
            sNulls = (bool *)palloc0( sizeof( bool ) * sDesc->natts );
            sReplaced = (bool *)palloc0( sizeof( bool ) * sDesc->natts );
        }
        sReplaced[i] = true;
        sNulls[i] = true;
    }
    if( sValues == NULL )
    {
        return PointerGetDatum( sTuple );
    }
    return PointerGetDatum( heap_modify_tuple( sTuple, sDesc, sValues, sNulls, sReplaced ) );
}

} // extern "C"

/*
 * (any value, the store's NULL probe): whether the value is NULL. Not strict: behind the operator that lets a
 * simple CASE meet a NULL subject among its other searches, the subject evaluated once.
 */
Datum vpg_null_met( PG_FUNCTION_ARGS )
{
    PG_RETURN_BOOL( PG_ARGISNULL( 0 ) );
}

/*
 * (p1, s1, p2, s2): the NUMBER two NUMBER(p, s) combine into by the library's rule, as the text of its
 * modifiers: "p,s", or "p" where it has no scale.
 */
Datum vpg_number_combination( PG_FUNCTION_ARGS )
{
    stlInt64      sPrecision = 0;
    stlInt64      sScale = 0;
    stlChar       sText[48];
    stlErrorStack sErrorStack;

    vpgStart();
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgNumberCombination( PG_GETARG_INT32( 0 ), PG_GETARG_INT32( 1 ), PG_GETARG_INT32( 2 ), PG_GETARG_INT32( 3 ),
                              &sPrecision, &sScale, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    if( sScale == DTL_NOT_APPLICABLE )
    {
        stlSnprintf( sText, sizeof( sText ), "%ld", (long)sPrecision );
    }
    else
    {
        stlSnprintf( sText, sizeof( sText ), "%ld,%ld", (long)sPrecision, (long)sScale );
    }
    PG_RETURN_TEXT_P( cstring_to_text( sText ) );
}

/*
 * (varying1, modifier1, varying2, modifier2): the character type two CHARACTER or CHARACTER VARYING (varying)
 * of those modifiers combine into by the library's rule, as its name and modifiers: "CHARACTER,n" or
 * "CHARACTER VARYING,n", then ",OCTETS" where its length counts octets.
 */
Datum vpg_character_combination( PG_FUNCTION_ARGS )
{
    stlInt32      sFirst = PG_GETARG_INT32( 1 );
    stlInt32      sSecond = PG_GETARG_INT32( 3 );
    stlBool       sVarying = STL_FALSE;
    stlInt64      sLength = 0;
    stlBool       sOctets = STL_FALSE;
    stlChar       sText[64];
    stlErrorStack sErrorStack;

    vpgStart();
    STL_INIT_ERROR_STACK( &sErrorStack );
    if( vpgCharacterCombination( PG_GETARG_BOOL( 0 ) ? STL_TRUE : STL_FALSE, sFirst & ~VPG_TYPMOD_OCTETS,
                                 ( sFirst & VPG_TYPMOD_OCTETS ) != 0 ? STL_TRUE : STL_FALSE,
                                 PG_GETARG_BOOL( 2 ) ? STL_TRUE : STL_FALSE, sSecond & ~VPG_TYPMOD_OCTETS,
                                 ( sSecond & VPG_TYPMOD_OCTETS ) != 0 ? STL_TRUE : STL_FALSE, &sVarying, &sLength,
                                 &sOctets, &sErrorStack ) != STL_SUCCESS )
    {
        vpgRaise( &sErrorStack );
    }
    stlSnprintf( sText, sizeof( sText ), "%s,%ld%s", sVarying ? "CHARACTER VARYING" : "CHARACTER", (long)sLength,
                 sOctets ? ",OCTETS" : "" );
    PG_RETURN_TEXT_P( cstring_to_text( sText ) );
}
