/*
 * ztqHostVariable.cpp: the declared host variables of a run, \var,
 * \print and the assignment \exec :name := expression.
 */
#include <ztqHostVariable.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>
#include <ztqExecute.h>
#include <ztqDisplay.h>

// Keeps the declared host variables in one heap-allocated, singly linked list, and declares, looks
// up, assigns, checks, copies and prints them. Names are stored in upper case and matched without
// regard to case, so a name has one record, which a new declaration retypes in place. An
// assignment is not evaluated here: it becomes a small PL block run through the ordinary
// prepare-and-execute path, which binds the variable. Printing describes each variable as a result
// column and hands it to the row formatter used for query output. The list and its tail pointer
// are shared state that must change together.
ztqHostVariable * gZtqHostVarList = NULL;
// The tail of the list, NULL exactly when the list is empty. ztqAppendHostVariable relies on that
// to choose between starting the list and linking after the last record.
ztqHostVariable * gZtqLastHostVar = NULL;

/* The longest text a variable keeps; one more byte holds the NUL. */
#define ZTQ_HOST_VALUE_MAX_TEXT  ( ZTQ_MAX_HOST_VALUE_SIZE - 1 )

/* Cell sizes of an interval printed by \print. */
#define ZTQ_PRINT_YEAR_MONTH_CELL  10
#define ZTQ_PRINT_DAY_SECOND_CELL  23

// The length comes from the caller rather than from aName, because the caller may have measured a
// longer name than the buffer it passes. The limit counts the NUL, so the longest accepted name
// has ZTQ_MAX_HOST_VAR_NAME - 1 bytes, which is also the number the message reports.
stlStatus ztqCheckHostVarName( const stlChar * aName, stlInt64 aLength, stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aLength < ZTQ_MAX_HOST_VAR_NAME, RAMP_ERR_TOO_LONG );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_HOST_VAR_NAME_TOO_LONG, NULL, aErrorStack,
                      aName, ZTQ_MAX_HOST_VAR_NAME - 1 );
    }
    STL_FINISH;
    return STL_FAILURE;
}

// Bytes from 0x80 up count as name bytes so that multibyte letters are measured whole. The
// parameter is unsigned because a plain char may be signed, and such bytes would then compare as
// negative.
static stlBool ztqIsNameByte( stlUInt8 aChar )
{
    return ( ( stlIsAsciiAlnum( aChar ) == STL_TRUE ) || ( aChar == '_' ) || ( aChar == '$' ) ||
             ( aChar == '#' ) || ( aChar >= 0x80 ) ) ? STL_TRUE : STL_FALSE;
}

/*
 * A command's tree keeps at most the bytes of a name that a record holds,
 * so a name of that length may have been cut: its whole length is
 * measured in the command text, where it begins with the kept bytes.
 */
stlStatus ztqCheckCommandHostVarName( const stlChar * aName, const stlChar * aCmdStr, stlErrorStack * aErrorStack )
{
    const stlChar * sAt;
    stlInt64        sLength = (stlInt64)stlStrlen( aName );
    stlChar         sName[STL_MAX_ERROR_MESSAGE];

    // Only a name that fills the record exactly can have been cut; a shorter one is known to be
    // whole. Without the command text there is nothing to measure against, and the name is
    // accepted as it stands.
    if( ( sLength == ZTQ_MAX_HOST_VAR_NAME - 1 ) && ( aCmdStr != NULL ) )
    {
        sAt = stlStrstr( aCmdStr, aName );
        if( sAt != NULL )
        {
            // Counting goes on from the end of the kept bytes and stops at the first byte that
            // cannot belong to a name, the closing NUL included. If the limit were 128, a typed
            // name of 130 bytes would be kept as 127 and counted up to 130 here.
            while( ztqIsNameByte( (stlUInt8)sAt[sLength] ) == STL_TRUE )
            {
                sLength++;
            }
            if( sLength >= ZTQ_MAX_HOST_VAR_NAME )
            {
                /* the message shows the name as typed, as far as the error text holds it */
                STL_IGNORE( stlStrncpy( sName, sAt, STL_MIN( (stlSize)sLength + 1, STL_SIZEOF( sName ) ) ) );
                // The length is already known to be over the limit, so this call fails and pushes
                // the error. It receives the measured length, not that of sName, which may be
                // shortened for the message.
                return ztqCheckHostVarName( sName, sLength, aErrorStack );
            }
        }
    }
    return STL_SUCCESS;
}

// Absence is not an error here: the result is STL_SUCCESS with a NULL pointer, so callers must
// test the pointer and not the status. ztqGetHostVariable is the variant that turns absence into
// an error.
stlStatus ztqFindHostVariable( stlChar * aName, ztqHostVariable ** aHostVariable )
{
    ztqHostVariable * sVariable;

    for( sVariable = gZtqHostVarList; sVariable != NULL; sVariable = sVariable->mNext )
    {
        if( stlStrcasecmp( sVariable->mName, aName ) == 0 )
        {
            break;
        }
    }
    *aHostVariable = sVariable;
    return STL_SUCCESS;
}

// The output is cleared first, so a caller sees NULL after either failure, a name too long or a
// name not declared. On success it points at the live record in the list, not at a copy, and stays
// valid until ztqDestHostVariables.
stlStatus ztqGetHostVariable( stlChar          * aName,
                              ztqHostVariable ** aHostVariable,
                              stlErrorStack    * aErrorStack )
{
    *aHostVariable = NULL;
    STL_TRY( ztqCheckHostVarName( aName, (stlInt64)stlStrlen( aName ), aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( ztqFindHostVariable( aName, aHostVariable ) );
    STL_TRY_THROW( *aHostVariable != NULL, RAMP_ERR_NOT_DECLARED );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_DECLARED )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_HOST_VAR_NOT_DECLARED, NULL, aErrorStack, aName );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* A declared variable takes a type and starts NULL. */
static void ztqResetHostVariable( ztqHostVariable      * aVariable,
                                  const ztqHostVarType * aType )
{
    aVariable->mSqlType = aType->mDataType;
    aVariable->mPrecision = aType->mPrecision;
    aVariable->mScale = aType->mScale;
    aVariable->mLengthUnit = aType->mStringLengthUnit;
    aVariable->mRangeType = aType->mRangeType;
    // The indicator -1 is SQL_NULL_DATA, the value that ztqCheckHostValue and ztqGetHostValueSize
    // test before they look at the text.
    aVariable->mIndicator = -1;
    stlMemset( aVariable->mValue, 0x00, STL_SIZEOF( aVariable->mValue ) );
}

// Adds a record without looking for an existing one, so callers must run ztqFindHostVariable first
// or the name would appear twice. The type fields are left zero; callers follow with
// ztqResetHostVariable.
static stlStatus ztqAppendHostVariable( stlChar          * aName,
                                        ztqHostVariable ** aVariable,
                                        stlErrorStack    * aErrorStack )
{
    ztqHostVariable * sVariable = NULL;

    STL_TRY( stlAllocHeap( (void **)&sVariable, STL_SIZEOF( ztqHostVariable ), aErrorStack ) == STL_SUCCESS );
    stlMemset( sVariable, 0x00, STL_SIZEOF( ztqHostVariable ) );

    STL_IGNORE( stlStrncpy( sVariable->mName, aName, STL_SIZEOF( sVariable->mName ) ) );
    // The upper-case form is the one \print shows. Lookups ignore case, so they do not depend on
    // it.
    stlToupperString( sVariable->mName, sVariable->mName );
    sVariable->mBindType = ZTQ_HOST_BIND_DECLARED;
    sVariable->mIndicator = -1;
    sVariable->mIndicatorVariable = NULL;
    sVariable->mNext = NULL;

    // Appending at the tail keeps the order of declaration, which is the order of the \print
    // listing.
    if( gZtqLastHostVar == NULL )
    {
        gZtqHostVarList = sVariable;
    }
    else
    {
        gZtqLastHostVar->mNext = sVariable;
    }
    gZtqLastHostVar = sVariable;

    *aVariable = sVariable;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Declaring a name again reuses its record: the type is replaced, the old value is lost and the
// variable is NULL again, while its place in the list and pointers to it stay good.
stlStatus ztqDeclareHostVariable( stlChar        * aName,
                                  ztqHostVarType * aType,
                                  stlErrorStack  * aErrorStack )
{
    ztqHostVariable * sVariable = NULL;

    STL_TRY( ztqCheckHostVarName( aName, (stlInt64)stlStrlen( aName ), aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( ztqFindHostVariable( aName, &sVariable ) );
    if( sVariable == NULL )
    {
        STL_TRY( ztqAppendHostVariable( aName, &sVariable, aErrorStack ) == STL_SUCCESS );
    }
    ztqResetHostVariable( sVariable, aType );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * A text value for the elapsed time or an indicator: only the value and
 * its length change; the declared precision stays, so a later binding
 * still describes the parameter the user declared.
 */
stlStatus ztqAssignSysHostVariable( stlChar * aName, stlChar * aValue, stlErrorStack * aErrorStack )
{
    ztqHostVariable * sVariable = NULL;

    STL_TRY( ztqGetHostVariable( aName, &sVariable, aErrorStack ) == STL_SUCCESS );

    // The size passed is the whole buffer, NUL included, so a longer value is shortened to
    // ZTQ_HOST_VALUE_MAX_TEXT bytes.
    STL_IGNORE( stlStrncpy( sVariable->mValue, aValue, ZTQ_HOST_VALUE_MAX_TEXT + 1 ) );
    // The length is taken from the stored text, not from aValue, so it agrees with what was kept.
    // An empty text gives 0, which is an empty value and not NULL.
    sVariable->mIndicator = (stlInt64)stlStrlen( sVariable->mValue );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// This definition takes the place of the weak one in ztqFallback.cpp when the module is linked. It
// may run more than once: an existing elapsed-time variable is only reset to NULL with its fixed
// type.
stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack )
{
    static const ztqHostVarType sType = { SQL_VARCHAR, ZTQ_MAX_HOST_VALUE_SIZE, 0, DTL_STRING_LENGTH_UNIT_OCTETS, 0 };
    ztqHostVariable * sVariable = NULL;

    STL_IGNORE( ztqFindHostVariable( (stlChar *)ZTQ_ELAPSED_TIME_VAR, &sVariable ) );
    if( sVariable == NULL )
    {
        STL_TRY( ztqAppendHostVariable( (stlChar *)ZTQ_ELAPSED_TIME_VAR, &sVariable, aErrorStack ) == STL_SUCCESS );
    }
    ztqResetHostVariable( sVariable, &sType );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/*
 * The copy's indicator links point into the copy: the original list lives
 * in a region that is gone when the kept statement runs again.
 */
static void ztqRelinkIndicators( ztqHostVariable * aFirst, ztqHostVariable * aFirstCopy )
{
    ztqHostVariable * sSource;
    ztqHostVariable * sCopy;
    ztqHostVariable * sFind;
    ztqHostVariable * sFindCopy;

    // Both lists are walked in step, so they must have the same length and order, as
    // ztqCloneHostVarList builds them. If the first record of A, B, C has C as its indicator, the
    // inner walk reaches C at the third step, and the copy of A gets the copy of C. An indicator
    // that is not in the list leaves the link NULL.
    for( sSource = aFirst, sCopy = aFirstCopy;
         ( sSource != NULL ) && ( sCopy != NULL );
         sSource = sSource->mNext, sCopy = sCopy->mNext )
    {
        sCopy->mIndicatorVariable = NULL;
        if( sSource->mIndicatorVariable == NULL )
        {
            continue;
        }
        for( sFind = aFirst, sFindCopy = aFirstCopy;
             ( sFind != NULL ) && ( sFindCopy != NULL );
             sFind = sFind->mNext, sFindCopy = sFindCopy->mNext )
        {
            if( sFind == sSource->mIndicatorVariable )
            {
                sCopy->mIndicatorVariable = sFindCopy;
                break;
            }
        }
    }
}

// The copy is a heap list of its own, values included, to be released with ztqFreeHostVarList. An
// empty source gives NULL and success. If an allocation fails, the records made so far stay
// reachable through aFirstCopy, so the caller can still free them.
stlStatus ztqCloneHostVarList( ztqHostVariable  * aFirst,
                               ztqHostVariable ** aFirstCopy,
                               stlErrorStack    * aErrorStack )
{
    ztqHostVariable * sSource;
    ztqHostVariable * sCopy = NULL;
    ztqHostVariable * sLast = NULL;

    *aFirstCopy = NULL;

    for( sSource = aFirst; sSource != NULL; sSource = sSource->mNext )
    {
        STL_TRY( stlAllocHeap( (void **)&sCopy, STL_SIZEOF( ztqHostVariable ), aErrorStack ) == STL_SUCCESS );
        stlMemmove( sCopy, sSource, STL_SIZEOF( ztqHostVariable ) );
        // The raw copy carries pointers into the source list. Both are cleared at once so that a
        // partly built copy ends properly and never leads back to the source; the indicators are
        // linked again only when every record exists.
        sCopy->mIndicatorVariable = NULL;
        sCopy->mNext = NULL;

        if( sLast == NULL )
        {
            *aFirstCopy = sCopy;
        }
        else
        {
            sLast->mNext = sCopy;
        }
        sLast = sCopy;
    }

    ztqRelinkIndicators( aFirst, *aFirstCopy );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Indicator links are not followed, since freeing through them would release a record of the same
// list twice. NULL is accepted as an empty list.
void ztqFreeHostVarList( ztqHostVariable * aFirst )
{
    ztqHostVariable * sNext;

    while( aFirst != NULL )
    {
        // The link is read before the record is freed, because the record may not be touched
        // afterwards.
        sNext = aFirst->mNext;
        stlFreeHeap( aFirst );
        aFirst = sNext;
    }
}

void ztqDestHostVariables()
{
    ztqFreeHostVarList( gZtqHostVarList );
    // Both globals are cleared, so a later declaration starts a new list instead of linking onto a
    // freed record.
    gZtqHostVarList = NULL;
    gZtqLastHostVar = NULL;
}

/* ---------------------------------------------------- values that must fit */

/* The data type whose setter checks a value of the variable's type, DTL_TYPE_MAX for none. */
static dtlDataType ztqGetCheckingType( const ztqHostVariable * aVariable )
{
    // The range type is looked at before the SQL type, so a variable declared as one of the native
    // integers is held to that integer's range even if its SQL type is numeric.
    switch( aVariable->mRangeType )
    {
        case SQL_SMALLINT:
            return DTL_TYPE_NATIVE_SMALLINT;
        case SQL_INTEGER:
            return DTL_TYPE_NATIVE_INTEGER;
        case SQL_BIGINT:
            return DTL_TYPE_NATIVE_BIGINT;
        default:
            break;
    }

    return ( ( aVariable->mSqlType == SQL_NUMERIC ) || ( aVariable->mSqlType == SQL_DECIMAL ) ) ?
        DTL_TYPE_NUMBER : DTL_TYPE_MAX;
}

/* Types whose value is bound as text that keeps no more than it holds: character text, binary in hex. */
static stlBool ztqIsCharacterType( stlInt32 aSqlType )
{
    return ( ( aSqlType == SQL_CHAR ) || ( aSqlType == SQL_VARCHAR ) || ( aSqlType == SQL_LONGVARCHAR ) ) ?
        STL_TRUE : STL_FALSE;
}

static stlBool ztqIsBinaryType( stlInt32 aSqlType )
{
    return ( ( aSqlType == SQL_BINARY ) || ( aSqlType == SQL_VARBINARY ) || ( aSqlType == SQL_LONGVARBINARY ) ) ?
        STL_TRUE : STL_FALSE;
}

// Decides whether a returned value may be stored in the variable, without changing the variable.
// NULL fits every type. Numeric values are converted by the data-type layer, character and binary
// values are measured, and the remaining types, such as dates and intervals, pass without a check.
stlStatus ztqCheckHostValue( const ztqHostVariable * aVariable,
                             const stlChar         * aValue,
                             stlInt64                aIndicator,
                             stlErrorStack         * aErrorStack )
{
    dtlDataValue sValue;
    // Declared as 64-bit integers and not as bytes so that the image is aligned for the numeric
    // types written into it.
    stlInt64     sImage[8];      /* room for the widest numeric image */
    stlInt64     sLength;
    stlInt64     sCount = 0;
    stlBool      sWithInfo = STL_FALSE;
    stlBool      sInCharacters = STL_FALSE;
    dtlDataType  sType = ztqGetCheckingType( aVariable );

    STL_TRY_THROW( aIndicator != SQL_NULL_DATA, RAMP_FINISH );

    // The scan is bounded, so text without a NUL is not read beyond ZTQ_HOST_VALUE_MAX_TEXT bytes.
    sLength = (stlInt64)strnlen( aValue, ZTQ_HOST_VALUE_MAX_TEXT );

    if( sType != DTL_TYPE_MAX )
    {
        /* the data-type layer's own rules: rounding to the scale, 22003 beyond the range or the precision */
        dtlInitDataValue( sType, STL_SIZEOF( sImage ), &sValue );
        sValue.mValue = sImage;
        if( dtlSetValueFromString( sType, aValue, sLength, aVariable->mPrecision, aVariable->mScale,
                                   DTL_STRING_LENGTH_UNIT_NA, DTL_INTERVAL_INDICATOR_NA,
                                   STL_SIZEOF( sImage ), &sValue, &sWithInfo, NULL, NULL, NULL, NULL,
                                   aErrorStack ) != STL_SUCCESS )
        {
            /* a whole number beyond 64 bits is, for a variable, out of its type's range like any other */
            if( stlGetLastErrorCode( aErrorStack ) == DTL_ERRCODE_LOSS_OF_WHOLE_DIGITS )
            {
                // The conversion's own error is removed before the new one is pushed, so the user
                // sees a single out-of-range error.
                STL_IGNORE( stlPopError( aErrorStack ) );
                stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_OUT_OF_RANGE, NULL, aErrorStack );
            }
            // The condition is always false: it jumps to the failure exit with the error already
            // on the stack.
            STL_TRY( STL_FALSE );
        }
    }
    else if( ( ztqIsCharacterType( aVariable->mSqlType ) == STL_TRUE ) ||
             ( ztqIsBinaryType( aVariable->mSqlType ) == STL_TRUE ) )
    {
        // Set before the cut test below, because the RAMP_ERR_CUT branch reads it to choose
        // between the character and the octet message. The long character type is left out, as it
        // has no declared length to compare.
        sInCharacters = ( ( aVariable->mSqlType != SQL_LONGVARCHAR ) &&
                          ( ztqIsCharacterType( aVariable->mSqlType ) == STL_TRUE ) &&
                          ( aVariable->mLengthUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ) ? STL_TRUE : STL_FALSE;

        /* a length beyond the text, or one the driver could not tell, says the driver cut the value (01004) */
        STL_TRY_THROW( ( aIndicator >= 0 ) && ( aIndicator <= sLength ), RAMP_ERR_CUT );

        if( sInCharacters == STL_TRUE )
        {
            // Characters are counted in the client character set. Ten three-byte letters make
            // sLength 30 but sCount 10, so they fit a precision of 10 characters; with octets as
            // the unit the same text would need a precision of 30.
            STL_TRY( dtlGetMbstrlenWithLen( gZtqCharacterSet, aValue, sLength, &sCount, NULL, NULL,
                                            aErrorStack ) == STL_SUCCESS );
            STL_TRY_THROW( sCount <= aVariable->mPrecision, RAMP_ERR_TOO_MANY_CHARACTERS );
        }
        else if( ( aVariable->mSqlType == SQL_CHAR ) || ( aVariable->mSqlType == SQL_VARCHAR ) )
        {
            // The long character and long binary types match neither branch, so for them the cut
            // test above is the only one.
            STL_TRY_THROW( sLength <= aVariable->mPrecision, RAMP_ERR_TOO_MANY_OCTETS );
        }
        else if( ( aVariable->mSqlType == SQL_BINARY ) || ( aVariable->mSqlType == SQL_VARBINARY ) )
        {
            /* two hex digits a byte */
            STL_TRY_THROW( sLength <= 2 * (stlInt64)aVariable->mPrecision, RAMP_ERR_TOO_MANY_OCTETS );
        }
    }

    // NULL values jump here, and values that passed their checks fall through to it.
    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_CUT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ( sInCharacters == STL_TRUE ) ? DTL_ERRCODE_CHAR_LENGTH_GREATER : DTL_ERRCODE_STRING_LENGTH_GREATER,
                      NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TOO_MANY_CHARACTERS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_CHAR_LENGTH_GREATER, NULL, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_TOO_MANY_OCTETS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_STRING_LENGTH_GREATER, NULL, aErrorStack );
    }
    STL_FINISH;
    return STL_FAILURE;
}

/* ------------------------------------------------------------- assignment */

stlStatus ztqAssignHostVariable( ztqCmdTree    * aCmdTree,
                                 stlChar       * aCmdStr,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack )
{
    ztqCmdAssignTree * sTree = (ztqCmdAssignTree *)aCmdTree;
    ztqHostVariable  * sVariable = NULL;
    ztqSqlTree       * sSqlTree = NULL;
    stlChar          * sExpr;
    stlChar          * sBlock;
    stlInt64           sSize;
    void             * sAddr = NULL;

    // Looked up first so that an undeclared name is reported as such before any statement is built
    // or sent to the server. The record itself is not read here.
    STL_TRY( ztqGetHostVariable( sTree->mName, &sVariable, aErrorStack ) == STL_SUCCESS );

    // The start position is held between 0 and the length of the command, so a position outside
    // the text yields its beginning or an empty expression and never a pointer beyond the NUL.
    sExpr = aCmdStr + STL_MIN( (stlSize)STL_MAX( sTree->mExprStartPos, 0 ), stlStrlen( aCmdStr ) );
    while( stlIsAsciiBlank( *sExpr ) == STL_TRUE )
    {
        sExpr++;
    }

    // The fixed text of the block takes 17 bytes and the NUL one more, so 32 leaves room to spare.
    // For the name A and the expression 1+2 the block is "BEGIN :A := 1+2; END;", 21 bytes in a
    // buffer of 36.
    sSize = (stlInt64)stlStrlen( sTree->mName ) + (stlInt64)stlStrlen( sExpr ) + 32;
    STL_TRY( stlAllocRegionMem( aAllocator, (stlInt32)sSize, &sAddr, aErrorStack ) == STL_SUCCESS );
    sBlock = (stlChar *)sAddr;
    STL_IGNORE( stlSnprintf( sBlock, (stlSize)sSize, "BEGIN :%s := %s; END;", sTree->mName, sExpr ) );

    STL_TRY( ztqSqlParseIt( sBlock, aAllocator, &sSqlTree, aErrorStack ) == STL_SUCCESS );
    // ZTQ_EMPTY_TREE is a marker and not a real tree, so it must be caught before the tree is
    // used. With nothing to run, the command ends in success.
    STL_TRY_THROW( ( sSqlTree != NULL ) && ( (void *)sSqlTree != ZTQ_EMPTY_TREE ), RAMP_FINISH );

    // The variable is a host variable of the block, so the result comes back through parameter
    // binding. Printing is off, so the assignment runs without the statement's usual output.
    STL_TRY( ztqPrepareExecuteSql( sBlock, aAllocator, sSqlTree, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* --------------------------------------------------------------- printing */

/* The size of a variable's value cell. */
static stlInt64 ztqGetHostValueSize( ztqHostVariable * aVariable )
{
    // NULL is tested before the type, since the cell then holds the NULL string whatever the type
    // is.
    if( aVariable->mIndicator == SQL_NULL_DATA )
    {
        return ZTQ_NULL_STRING_LENGTH;
    }
    switch( aVariable->mSqlType )
    {
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIME_TZ:
        case SQL_TIMESTAMP_TZ:
            return ZTQ_DATETIME_STRING_SIZE;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_YEAR_TO_MONTH:
            return ZTQ_PRINT_YEAR_MONTH_CELL;
        default:
            break;
    }
    // In ODBC numbering this range, 103 to 113, also contains SQL_INTERVAL_YEAR_TO_MONTH, which is
    // 107. The switch above must therefore return for it first, or it would get the wider
    // day-second cell.
    if( ( aVariable->mSqlType >= SQL_INTERVAL_DAY ) && ( aVariable->mSqlType <= SQL_INTERVAL_MINUTE_TO_SECOND ) )
    {
        return ZTQ_PRINT_DAY_SECOND_CELL;
    }
    return (stlInt64)strnlen( aVariable->mValue, ZTQ_HOST_VALUE_MAX_TEXT );
}

/*
 * Describes a variable's value to the row formatter as a column.  A
 * TIMESTAMP shows its time of day: as "other" it would print as a DATE.
 */
void ztqSetHostVarColumn( ztqTargetColumn * aColumn, ztqHostVariable * aVariable )
{
    // The column points at the variable's own buffer and copies nothing, so the variable must
    // outlive the column, and the column must be set again for each variable shown.
    aColumn->mValueBuf = aVariable->mValue;
    aColumn->mBufferSize = ztqGetHostValueSize( aVariable );
    aColumn->mIndicator = (SQLLEN)aVariable->mIndicator;
    aColumn->mSqlType = (stlInt16)aVariable->mSqlType;
    aColumn->mLeadingPrecision = aVariable->mPrecision;
    aColumn->mSecondPrecision = (stlInt16)aVariable->mScale;
    aColumn->mDateTimeKind = ( aVariable->mSqlType == SQL_TYPE_TIMESTAMP ) ? ZTQ_DATETIME_KIND_TIMESTAMP :
        ( aVariable->mSqlType == SQL_TYPE_DATE ) ? ZTQ_DATETIME_KIND_DATE : ZTQ_DATETIME_KIND_NONE;
    ztqSetColumnAlign( aColumn );
}

// Shows one variable as a table of one row and one column, with the variable's name as the
// heading. The row is formatted before the header is printed, so a formatting failure leaves no
// lone header behind.
stlStatus ztqPrintHostVariable( stlChar       * aName,
                                stlRegionMem  * aAllocator,
                                stlErrorStack * aErrorStack )
{
    ztqHostVariable * sVariable = NULL;
    ztqTargetColumn   sColumn;
    ztqRowBuffer    * sRowBuffer = NULL;

    STL_TRY( ztqGetHostVariable( aName, &sVariable, aErrorStack ) == STL_SUCCESS );

    stlMemset( &sColumn, 0x00, STL_SIZEOF( sColumn ) );
    STL_IGNORE( stlStrncpy( sColumn.mName, sVariable->mName, STL_SIZEOF( sColumn.mName ) ) );
    ztqSetHostVarColumn( &sColumn, sVariable );

    STL_TRY( ztqAllocRowBuffer( &sRowBuffer, 1, 1, &sColumn, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqMakeRowString( sRowBuffer, 0, &sColumn, STL_TRUE, aErrorStack ) == STL_SUCCESS );
    ztqPrintTableHeader( sRowBuffer, &sColumn );
    STL_TRY( ztqPrintRowString( sRowBuffer, &sColumn, 0, aAllocator, aErrorStack ) == STL_SUCCESS );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* Prints a page of the listing: the header, then each row typed as its variable. */
static stlStatus ztqPrintHostVarPage( ztqRowBuffer     * aRowBuffer,
                                      ztqTargetColumn  * aColumns,
                                      ztqHostVariable ** aPage,
                                      stlInt32           aRowCount,
                                      stlRegionMem     * aAllocator,
                                      stlErrorStack    * aErrorStack )
{
    stlInt32 i;

    ztqPrintTableHeader( aRowBuffer, aColumns );
    for( i = 0; i < aRowCount; i++ )
    {
        // While the page was filled, this column was overwritten for each variable and now
        // describes the last one. Each row needs its own variable's type and alignment back before
        // it is printed.
        ztqSetHostVarColumn( &aColumns[1], aPage[i] );
        STL_TRY( ztqPrintRowString( aRowBuffer, aColumns, i, aAllocator, aErrorStack ) == STL_SUCCESS );
    }
    ztqSetInitRowStringLen( aRowBuffer, aColumns );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Lists every variable in pages of NAME and VALUE rows. The first pass finds the widest cells, the
// second formats rows into a shared buffer and prints it whenever it is full. With no variables
// declared it prints nothing and succeeds.
stlStatus ztqPrintAllHostVariable( stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack )
{
    ztqHostVariable  * sVariable;
    ztqHostVariable ** sPage;
    ztqTargetColumn    sColumns[2];
    ztqRowBuffer     * sRowBuffer = NULL;
    stlInt64           sNameSize = 0;
    stlInt64           sValueSize = 0;
    // At least one row, because the buffer needs room for a row and the full-page test below must
    // be reachable.
    stlInt32           sPageSize = STL_MAX( gZtqPageSize, 1 );
    stlInt32           sRows = 0;
    void             * sAddr = NULL;

    STL_TRY_THROW( gZtqHostVarList != NULL, RAMP_FINISH );

    /* every row fits the cells sized before the first */
    for( sVariable = gZtqHostVarList; sVariable != NULL; sVariable = sVariable->mNext )
    {
        sNameSize = STL_MAX( sNameSize, (stlInt64)stlStrlen( sVariable->mName ) );
        sValueSize = STL_MAX( sValueSize, ztqGetHostValueSize( sVariable ) );
        // The value cell is also at least as wide as the formatter's own cell for the type, since
        // a formatted value may be longer than the stored text.
        sValueSize = STL_MAX( sValueSize, (stlInt64)ztqGetCellSize( (stlInt16)sVariable->mSqlType, 0 ) - 1 );
    }

    stlMemset( sColumns, 0x00, STL_SIZEOF( sColumns ) );
    STL_IGNORE( stlStrncpy( sColumns[0].mName, "NAME", STL_SIZEOF( sColumns[0].mName ) ) );
    sColumns[0].mSqlType = SQL_VARCHAR;
    sColumns[0].mBufferSize = sNameSize;
    sColumns[0].mDateTimeKind = ZTQ_DATETIME_KIND_NONE;
    ztqSetColumnAlign( &sColumns[0] );
    STL_IGNORE( stlStrncpy( sColumns[1].mName, "VALUE", STL_SIZEOF( sColumns[1].mName ) ) );
    sColumns[1].mSqlType = SQL_VARCHAR;
    // This widest size matters for the allocation of the row buffer; ztqSetHostVarColumn replaces
    // it with each variable's own size afterwards.
    sColumns[1].mBufferSize = sValueSize;
    sColumns[1].mDateTimeKind = ZTQ_DATETIME_KIND_NONE;
    ztqSetColumnAlign( &sColumns[1] );

    STL_TRY( ztqAllocRowBuffer( &sRowBuffer, 2, sPageSize, sColumns, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( stlAllocRegionMem( aAllocator, STL_SIZEOF( ztqHostVariable * ) * sPageSize, &sAddr, aErrorStack )
             == STL_SUCCESS );
    sPage = (ztqHostVariable **)sAddr;

    for( sVariable = gZtqHostVarList; sVariable != NULL; sVariable = sVariable->mNext )
    {
        sColumns[0].mValueBuf = sVariable->mName;
        sColumns[0].mIndicator = (SQLLEN)stlStrlen( sVariable->mName );
        ztqSetHostVarColumn( &sColumns[1], sVariable );
        STL_TRY( ztqMakeRowString( sRowBuffer, sRows, sColumns, STL_TRUE, aErrorStack ) == STL_SUCCESS );
        // The page remembers which variable filled which row, because the types are needed again
        // at printing time.
        sPage[sRows++] = sVariable;

        // With a page size of 2 and five variables, two full pages are printed here, each followed
        // by an empty line, and the fifth variable is left for the test after the loop. With four
        // variables nothing is left over.
        if( sRows == sPageSize )
        {
            STL_TRY( ztqPrintHostVarPage( sRowBuffer, sColumns, sPage, sRows, aAllocator, aErrorStack )
                     == STL_SUCCESS );
            ztqPaintText( NULL, "\n" );
            sRows = 0;
        }
    }
    if( sRows > 0 )
    {
        STL_TRY( ztqPrintHostVarPage( sRowBuffer, sColumns, sPage, sRows, aAllocator, aErrorStack )
                 == STL_SUCCESS );
    }

    STL_RAMP( RAMP_FINISH );
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

/* --------------------------------------------------------------- handlers */

ZTQ_DECLARE_CMD_FUNC( ztqCmdVar )
{
    ztqCmdVarTree * sTree = (ztqCmdVarTree *)aCmdTree;

    (void)aAllocator;

    // Must come before the declaration: a cut name is just short enough to pass the length check
    // in ztqDeclareHostVariable and would be declared under its shortened form.
    STL_TRY( ztqCheckCommandHostVarName( sTree->mName, aCmdStr, aErrorStack ) == STL_SUCCESS );
    return ztqDeclareHostVariable( sTree->mName, sTree->mDataType, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrint )
{
    ztqCmdNameTree * sTree = (ztqCmdNameTree *)aCmdTree;

    // An empty name means that \print was given without one, which lists all variables.
    if( sTree->mName[0] != '\0' )
    {
        STL_TRY( ztqCheckCommandHostVarName( sTree->mName, aCmdStr, aErrorStack ) == STL_SUCCESS );
        return ztqPrintHostVariable( sTree->mName, aAllocator, aErrorStack );
    }
    return ztqPrintAllHostVariable( aAllocator, aErrorStack );

    STL_FINISH;
    return STL_FAILURE;
}

// The macro supplies the parameters aCmdTree, aCmdStr, aAllocator and aErrorStack. The command
// text is passed along because the tree holds only the position where the expression starts.
ZTQ_DECLARE_CMD_FUNC( ztqCmdExecAssign )
{
    return ztqAssignHostVariable( aCmdTree, aCmdStr, aAllocator, aErrorStack );
}
