/*
 * vpgCatalog.cpp: what the module declares in PostgreSQL, read off the
 * library's own tables: the comparable pairs (dtlCompOperArgType), the casts
 * (dtlCastFunctionList, implicit where dtlIsNoDataLossForCast says no data is
 * lost within one kind of value), the arithmetic result types
 * (dtlResultTypeCombination).  The installer writes SQL from these rows and
 * from nothing else.
 */
#include <cstring>
#include <vpgTypes.h>

namespace
{

/* Comparisons, casts, operators, aggregates, families and hash functions: well within this. */
#define VPG_CATALOG_MAX  4096

vpgCatalogRow gVpgCatalog[VPG_CATALOG_MAX];
stlInt32      gVpgCatalogCount = 0;

void vpgAddRow( const stlChar * aKind,
                const stlChar * aName,
                vpgType         aLeft,
                vpgType         aRight,
                vpgType         aResult,
                const stlChar * aFamily,
                const stlChar * aContext,
                const stlChar * aHow )
{
    if( gVpgCatalogCount < VPG_CATALOG_MAX )
    {
        gVpgCatalog[gVpgCatalogCount++] = { aKind, aName, aLeft, aRight, aResult, aFamily, aContext, aHow };
    }
}

inline stlBool vpgIsOwn( vpgType aType )
{
    return aType < VPG_OWN_COUNT;
}

inline stlBool vpgIsInteger( vpgType aType )
{
    return ( aType == VPG_INT2 ) || ( aType == VPG_INT4 ) || ( aType == VPG_INT8 );
}

/*
 * An integer meets the module's types through its implicit cast to NUMBER, which gives what the library gives
 * (the integer is a NUMBER exactly); only a native floating type meets it as itself.
 */
inline stlBool vpgMeetsAsNumber( vpgType aLeft, vpgType aRight )
{
    vpgType sOther = vpgIsInteger( aLeft ) ? aRight : aLeft;
    return ( vpgIsInteger( aLeft ) || vpgIsInteger( aRight ) ) && ( sOther != VPG_REAL ) && ( sOther != VPG_DOUBLE );
}

/* Values of one kind: an implicit cast stays within its kind. */
stlChar vpgKindOf( vpgType aType )
{
    switch( gVpgTypes[aType].mDataType )
    {
        case DTL_TYPE_BOOLEAN:
            return 'L';
        case DTL_TYPE_NATIVE_SMALLINT:
        case DTL_TYPE_NATIVE_INTEGER:
        case DTL_TYPE_NATIVE_BIGINT:
        case DTL_TYPE_NATIVE_REAL:
        case DTL_TYPE_NATIVE_DOUBLE:
        case DTL_TYPE_FLOAT:
        case DTL_TYPE_NUMBER:
            return 'N';
        case DTL_TYPE_CHAR:
        case DTL_TYPE_VARCHAR:
        case DTL_TYPE_LONGVARCHAR:
            return 'S';
        case DTL_TYPE_BINARY:
        case DTL_TYPE_VARBINARY:
        case DTL_TYPE_LONGVARBINARY:
            return 'B';
        case DTL_TYPE_INTERVAL_YEAR_TO_MONTH:
        case DTL_TYPE_INTERVAL_DAY_TO_SECOND:
            return 'I';
        default:
            return 'D';
    }
}

/*
 * A zoned value made its type without the zone loses the zone: never implicit, so that PostgreSQL's choice of
 * one type for CASE, COALESCE and UNION branches is the zoned one, as the system's.
 */
inline stlBool vpgDropsZone( vpgType aSource, vpgType aTarget )
{
    return ( ( aSource == VPG_TIMESTAMPTZ ) && ( aTarget == VPG_TIMESTAMP ) ) ||
           ( ( aSource == VPG_TIMETZ ) && ( aTarget == VPG_TIME ) );
}

/* The family two compared types share, when their comparison is transitive with the family's others. */
const stlChar * vpgPairFamily( vpgType aLeft, vpgType aRight )
{
    const stlChar * sLeft = gVpgTypes[aLeft].mFamily;
    const stlChar * sRight = gVpgTypes[aRight].mFamily;

    /* a text meets a NUMBER as the number it reads as, a character varying value as it is */
    if( ( aLeft == VPG_TEXT ) || ( aRight == VPG_TEXT ) )
    {
        vpgType sOther = ( aLeft == VPG_TEXT ) ? aRight : aLeft;
        if( sOther == VPG_NUMBER )
        {
            return "vel_number_ops";
        }
        if( ( sOther == VPG_VARCHAR ) || ( sOther == VPG_LONGVARCHAR ) )
        {
            return "vel_character_varying_ops";
        }
        return NULL;
    }
    if( ( sLeft != NULL ) && ( sRight != NULL ) && ( std::strcmp( sLeft, sRight ) == 0 ) )
    {
        return sLeft;
    }
    return NULL;
}

stlBool vpgComparable( vpgType aLeft, vpgType aRight )
{
    const dtlCompArgType * sConv = &dtlCompOperArgType[gVpgTypes[aLeft].mDataType][gVpgTypes[aRight].mDataType][1][1];

    return ( sConv->mLeftType < DTL_TYPE_MAX ) && ( sConv->mRightType < DTL_TYPE_MAX ) &&
           ( dtlCompOperArg2FuncList[sConv->mLeftType][sConv->mRightType][0] != NULL );
}

vpgType vpgOwnTypeOf( dtlDataType aType )
{
    for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
    {
        if( gVpgTypes[i].mDataType == aType )
        {
            return i;
        }
    }
    return ( aType == DTL_TYPE_FLOAT ) ? VPG_NUMBER : VPG_NO_TYPE;
}

void vpgMakeTypes()
{
    for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
    {
        vpgAddRow( "type", gVpgTypes[i].mSqlName, i, VPG_NO_TYPE, VPG_NO_TYPE, gVpgTypes[i].mFamily, NULL,
                   gVpgTypes[i].mTypmod );
    }
}

void vpgMakeFamilies()
{
    static const stlChar * const sFamilies[] =
    {
        "vel_number_ops", "vel_native_float_ops", "vel_character_ops", "vel_character_varying_ops",
        "vel_binary_ops", "vel_binary_varying_ops", "vel_datetime_ops", "vel_time_ops",
        "vel_interval_year_to_month_ops", "vel_interval_day_to_second_ops"
    };
    for( const stlChar * sFamily : sFamilies )
    {
        vpgAddRow( "family", sFamily, VPG_NO_TYPE, VPG_NO_TYPE, VPG_NO_TYPE, sFamily, NULL, NULL );
    }
}

void vpgMakeComparisons()
{
    for( vpgType sLeft = 0; sLeft < VPG_TYPE_COUNT; sLeft++ )
    {
        for( vpgType sRight = 0; sRight < VPG_TYPE_COUNT; sRight++ )
        {
            const stlChar * sFamily = vpgPairFamily( sLeft, sRight );

            if( !gVpgTypes[sLeft].mCompared || !gVpgTypes[sRight].mCompared || !vpgComparable( sLeft, sRight ) ||
                vpgMeetsAsNumber( sLeft, sRight ) )
            {
                continue;
            }
            if( !vpgIsOwn( sLeft ) && !vpgIsOwn( sRight ) )
            {
                /*
                 * PostgreSQL's own pairs keep PostgreSQL's operators; those of a family join it (its octets: the
                 * same order), never its text, whose order is its collation's
                 */
                if( ( sFamily != NULL ) && ( sLeft != VPG_TEXT ) && ( sRight != VPG_TEXT ) )
                {
                    vpgAddRow( "compare", NULL, sLeft, sRight, VPG_BOOL, sFamily, "merges", "builtin" );
                }
                continue;
            }
            /* a family merges its pairs in order; a text's pairs are only hashed and looked up: its order is not the family's */
            vpgAddRow( "compare", NULL, sLeft, sRight, VPG_BOOL, sFamily,
                       ( ( sFamily != NULL ) && ( sLeft != VPG_TEXT ) && ( sRight != VPG_TEXT ) ) ? "merges" : NULL,
                       "own" );
        }
    }
    /* the hash function of each type of a family; a text in the number family hashes as its number */
    for( vpgType sType = 0; sType < VPG_TYPE_COUNT; sType++ )
    {
        if( gVpgTypes[sType].mFamily != NULL )
        {
            vpgAddRow( "hash", gVpgTypes[sType].mFamily, sType, VPG_NO_TYPE, VPG_INT4, gVpgTypes[sType].mFamily,
                       NULL, "plain" );
        }
    }
    vpgAddRow( "hash", "vel_number_ops", VPG_TEXT, VPG_NO_TYPE, VPG_INT4, "vel_number_ops", NULL, "number" );
    vpgAddRow( "hash", "vel_character_varying_ops", VPG_TEXT, VPG_NO_TYPE, VPG_INT4, "vel_character_varying_ops",
               NULL, "plain" );
}

void vpgMakeCasts()
{
    for( vpgType sSource = 0; sSource < VPG_TYPE_COUNT; sSource++ )
    {
        for( vpgType sTarget = 0; sTarget < VPG_TYPE_COUNT; sTarget++ )
        {
            dtlDataType sFrom = gVpgTypes[sSource].mDataType;
            dtlDataType sTo = gVpgTypes[sTarget].mDataType;
            stlBool     sLiteral = ( sSource == VPG_NUMERIC ) || ( sSource == VPG_FLOAT8 ) ||
                                   ( sSource == VPG_FLOAT4 );

            if( ( !vpgIsOwn( sSource ) && !vpgIsOwn( sTarget ) ) || ( sTarget == VPG_NUMERIC ) ||
                ( sTarget == VPG_FLOAT8 ) || ( sTarget == VPG_FLOAT4 ) )
            {
                continue;
            }
            if( sSource == sTarget )
            {
                if( gVpgTypes[sSource].mTypmod != NULL )
                {
                    vpgAddRow( "cast", NULL, sSource, sTarget, sTarget, NULL, "i", "length" );
                }
                continue;
            }
            /* the module's text and octets are PostgreSQL's text and bytea as they are */
            if( ( ( sTarget == VPG_TEXT ) && ( vpgKindOf( sSource ) == 'S' ) ) ||
                ( ( sTarget == VPG_BYTEA ) && ( vpgKindOf( sSource ) == 'B' ) ) )
            {
                vpgAddRow( "cast", NULL, sSource, sTarget, sTarget, NULL, "i", "binary" );
                continue;
            }
            if( dtlCastFunctionList[sFrom][sTo] != NULL )
            {
                /*
                 * implicit where no data is lost within one kind of value; a number literal (numeric) only into
                 * the NUMBER it is, PostgreSQL's floating point never: an implicit way beside PostgreSQL's own
                 * would leave its integers' operators ambiguous
                 */
                const stlChar * sContext = "a";
                if( sLiteral ? ( sSource == VPG_NUMERIC ) && ( sTarget == VPG_NUMBER ) :
                    ( dtlIsNoDataLossForCast[sFrom][sTo] == 1 ) && ( vpgKindOf( sSource ) == vpgKindOf( sTarget ) ) &&
                    !vpgDropsZone( sSource, sTarget ) )
                {
                    sContext = "i";
                }
                vpgAddRow( "cast", NULL, sSource, sTarget, sTarget, NULL, sContext, "function" );
            }
            else if( !sLiteral )
            {
                /*
                 * a cast the rules refuse is refused in the library's words, an assignment's too (PostgreSQL
                 * would otherwise refuse it in its own); no operator or function is resolved through it
                 */
                vpgAddRow( "cast", NULL, sSource, sTarget, sTarget, NULL, "a", "refused" );
            }
        }
    }
}

void vpgMakeOperators()
{
    static const stlChar * const sArithmetic[] = { "+", "-", "*", "/" };
    static const vpgType sNumbers[] = { VPG_NUMBER, VPG_REAL, VPG_DOUBLE, VPG_INT2, VPG_INT4, VPG_INT8 };
    static const vpgType sPoints[] = { VPG_DATE, VPG_TIMESTAMP, VPG_TIMESTAMPTZ };
    static const vpgType sTimes[] = { VPG_TIME, VPG_TIMETZ };

    /* numbers: the result the library combines the two types into */
    for( vpgType sLeft : sNumbers )
    {
        for( vpgType sRight : sNumbers )
        {
            vpgType sResult;
            if( ( !vpgIsOwn( sLeft ) && !vpgIsOwn( sRight ) ) || vpgMeetsAsNumber( sLeft, sRight ) )
            {
                continue;
            }
            sResult = vpgOwnTypeOf( dtlResultTypeCombination[gVpgTypes[sLeft].mDataType][gVpgTypes[sRight].mDataType] );
            if( sResult == VPG_NO_TYPE )
            {
                continue;
            }
            for( const stlChar * sOperator : sArithmetic )
            {
                vpgAddRow( "operator", sOperator, sLeft, sRight, sResult, NULL, NULL, NULL );
            }
        }
    }
    for( vpgType sType : { VPG_NUMBER, VPG_REAL, VPG_DOUBLE, VPG_INTERVAL_YM, VPG_INTERVAL_DS } )
    {
        vpgAddRow( "operator", "-", VPG_NO_TYPE, sType, sType, NULL, NULL, NULL );
    }

    /* points in time moved by days, months or an interval; the difference of two */
    for( vpgType sPoint : sPoints )
    {
        vpgAddRow( "operator", "+", sPoint, VPG_NUMBER, sPoint, NULL, NULL, NULL );
        vpgAddRow( "operator", "+", VPG_NUMBER, sPoint, sPoint, NULL, NULL, NULL );
        vpgAddRow( "operator", "-", sPoint, VPG_NUMBER, sPoint, NULL, NULL, NULL );
        for( vpgType sInterval : { VPG_INTERVAL_YM, VPG_INTERVAL_DS } )
        {
            vpgAddRow( "operator", "+", sPoint, sInterval, sPoint, NULL, NULL, NULL );
            vpgAddRow( "operator", "+", sInterval, sPoint, sPoint, NULL, NULL, NULL );
            vpgAddRow( "operator", "-", sPoint, sInterval, sPoint, NULL, NULL, NULL );
        }
        for( vpgType sOther : sPoints )
        {
            vpgAddRow( "operator", "-", sPoint, sOther, VPG_INTERVAL_DS, NULL, NULL, NULL );
        }
    }
    for( vpgType sTime : sTimes )
    {
        vpgAddRow( "operator", "+", sTime, VPG_INTERVAL_DS, sTime, NULL, NULL, NULL );
        vpgAddRow( "operator", "+", VPG_INTERVAL_DS, sTime, sTime, NULL, NULL, NULL );
        vpgAddRow( "operator", "-", sTime, VPG_INTERVAL_DS, sTime, NULL, NULL, NULL );
        vpgAddRow( "operator", "-", sTime, sTime, VPG_INTERVAL_DS, NULL, NULL, NULL );
    }

    /* intervals with intervals, scaled by numbers */
    for( vpgType sInterval : { VPG_INTERVAL_YM, VPG_INTERVAL_DS } )
    {
        vpgAddRow( "operator", "+", sInterval, sInterval, sInterval, NULL, NULL, NULL );
        vpgAddRow( "operator", "-", sInterval, sInterval, sInterval, NULL, NULL, NULL );
        vpgAddRow( "operator", "*", sInterval, VPG_NUMBER, sInterval, NULL, NULL, NULL );
        vpgAddRow( "operator", "*", VPG_NUMBER, sInterval, sInterval, NULL, NULL, NULL );
        vpgAddRow( "operator", "/", sInterval, VPG_NUMBER, sInterval, NULL, NULL, NULL );
    }
}

void vpgMakeAggregates()
{
    for( vpgType i = 0; i < VPG_OWN_COUNT; i++ )
    {
        vpgAddRow( "aggregate", "min", i, VPG_NO_TYPE, i, NULL, NULL, NULL );
        vpgAddRow( "aggregate", "max", i, VPG_NO_TYPE, i, NULL, NULL, NULL );
    }
}

} // namespace

const vpgCatalogRow * vpgCatalog( stlInt32 * aCount )
{
    if( gVpgCatalogCount == 0 )
    {
        vpgMakeTypes();
        vpgMakeFamilies();
        vpgMakeComparisons();
        vpgMakeCasts();
        vpgMakeOperators();
        vpgMakeAggregates();
    }
    *aCount = gVpgCatalogCount;
    return gVpgCatalog;
}
