/*
 * zllCatalog.cpp: the catalog functions.  Each builds one SELECT over the
 * server's dictionary views and runs it on the caller's statement, leaving
 * its result open there as SQLExecDirect would.
 */
#include <stdarg.h>
#include <initializer_list>
#include <utility>
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllCatalog.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>
#include <zlx.h>

// Shared by the two places that judge a length: zllCatalogTakeLength for narrow arguments and
// zllNarrowArgs for wide ones, so both entry forms report a bad length with the same words.
#define ZLL_DETAIL_NEGATIVE_LENGTH \
    "The value of one of the length arguments was less than 0 but not equal to SQL_NTS."
// Reported by zllCatalogRun once a text has overflowed. It goes out under the same error code as a
// bad length argument, so this detail is what tells the two cases apart.
#define ZLL_DETAIL_TEXT_TOO_LONG \
    "The arguments make the catalog query longer than the driver's buffer for it."
// For the functions that need a table in every mode. Their value check raises it, so it also
// applies when SQL_ATTR_METADATA_ID is off.
#define ZLL_DETAIL_TABLE_NAME_NULL      "The TableName argument was a null pointer."
#define ZLL_DETAIL_FK_TABLES_NULL       "The arguments PKTableName and FKTableName were both null pointers."
#define ZLL_DETAIL_INVALID_UNIQUE       "An invalid Unique value was specified."
#define ZLL_DETAIL_INVALID_RESERVED     "An invalid Reserved value was specified."
#define ZLL_DETAIL_INVALID_IDENTIFIER   "An invalid IdentifierType value was specified."
#define ZLL_DETAIL_INVALID_SCOPE        "An invalid Scope value was specified."
#define ZLL_DETAIL_INVALID_NULLABLE     "An invalid Nullable value was specified."

/*
 * Positions in a catalog function's argument array (CatalogName first);
 * SQLForeignKeys has the three FK arguments after the three PK ones.
 */
#define ZLL_ARG_SCHEMA      1
// Positions count from 0, so this is the third argument. The same position serves table functions
// and procedure functions, which lets them share the required-argument masks below.
#define ZLL_ARG_OBJECT      2   /* TableName or ProcName */
#define ZLL_ARG_COLUMN      3
// Has the same value as ZLL_ARG_COLUMN, but the two never meet: SQLForeignKeys takes no column
// name, and its second group of catalog, schema and table starts at this index.
#define ZLL_ARG_FK_FIRST    3

// Turns an argument position into its mask bit, for example position 2 into 4. zllCatalogTakeArgs
// reads the mask back by shifting right by the same position, so both sides must number the
// arguments alike.
static constexpr stlUInt32 zllArgBit( stlInt32 aPosition )
{
    return (stlUInt32)1 << aPosition;
}

/*
 * The arguments SQL_ATTR_METADATA_ID makes required, one bit per position.
 * A catalog name is never required, and a TableName that every mode
 * requires is checked by the function itself.
 */
static constexpr stlUInt32 gZllRequiredSchema       = zllArgBit( ZLL_ARG_SCHEMA );
// Bits 1 and 2, value 6: schema and object name. This is the mask for SQLTables,
// SQLTablePrivileges and SQLProcedures, where a null name is accepted as long as
// SQL_ATTR_METADATA_ID is off.
static constexpr stlUInt32 gZllRequiredSchemaObject = gZllRequiredSchema | zllArgBit( ZLL_ARG_OBJECT );
// Bits 1 and 3, value 10. The table bit is left out on purpose: zllColumnPrivileges, the user of
// this mask, rejects a null table name in its own value check, which runs earlier and in both
// modes.
static constexpr stlUInt32 gZllRequiredSchemaColumn = gZllRequiredSchema | zllArgBit( ZLL_ARG_COLUMN );
static constexpr stlUInt32 gZllRequiredColumns      = gZllRequiredSchemaObject | zllArgBit( ZLL_ARG_COLUMN );
// Shifting the schema and object bits by three positions repeats them for the FK group: 6 | ( 6 <<
// 3 ) = 6 | 48 = 54, which is bits 1, 2, 4 and 5. Bits 0 and 3, the two catalog names, stay clear.
static constexpr stlUInt32 gZllRequiredForeignKeys  = gZllRequiredSchemaObject |
                                                      ( gZllRequiredSchemaObject << ZLL_ARG_FK_FIRST );

// Joined to the rest of each message as adjacent string literals, so it must stay a literal and
// keep its trailing "the ".
#define ZLL_METADATA_PREFIX "The SQL_ATTR_METADATA_ID statement attribute was set to SQL_TRUE, and the "
#define ZLL_DETAIL_MD_SCHEMA_TABLE      ZLL_METADATA_PREFIX "SchemaName or TableName argument was a null pointer."
#define ZLL_DETAIL_MD_COLUMNS \
    ZLL_METADATA_PREFIX "SchemaName or TableName or ColumnName argument was a null pointer."
#define ZLL_DETAIL_MD_SCHEMA            ZLL_METADATA_PREFIX "SchemaName argument was a null pointer."
#define ZLL_DETAIL_MD_PROCEDURES        ZLL_METADATA_PREFIX "SchemaName or ProcName argument was a null pointer."
#define ZLL_DETAIL_MD_PROC_COLUMNS \
    ZLL_METADATA_PREFIX "SchemaName, ProcName, or ColumnName argument was a null pointer."
#define ZLL_DETAIL_MD_COLUMN_PRIVILEGES \
    ZLL_METADATA_PREFIX "SchemaName or ColumnName argument was a null pointer."
#define ZLL_DETAIL_MD_FOREIGN_KEYS \
    ZLL_METADATA_PREFIX "FKSchemaName, PKSchemaName, FKTableName, or PKTableName argument was a null pointer."

// The type used for TYPE_NAME in the shared mapped columns. It is pasted into a string literal, so
// it has to remain literal SQL text and not become an expression.
#define ZLL_CATALOG_NAME_TYPE  "VARCHAR(128 OCTETS)"

/*
 * The frame
 */

SQLRETURN zllCatalogCheckStates( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zlcDbc * sDbc = aStmt->mDbc;

    // The statement's earlier diagnostics are cleared before anything else can fail, so whatever
    // the checks below report belongs to this call. Moving this after a check would mix old
    // records with new ones.
    if( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The session is checked before the connection state is read, so a session problem is reported
    // through the error stack and not as a bare invalid handle.
    if( zlcCheckSession( sDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // A connection that has not reached the statement state yields SQL_INVALID_HANDLE, and no
    // error is pushed here. Callers pass this code on unchanged, so they must test for anything
    // other than SQL_SUCCESS and not just for SQL_ERROR.
    if( sDbc->mState < ZLC_STATE_STATEMENT )
    {
        return SQL_INVALID_HANDLE;
    }

    // The last word belongs to the statement's own state, judged for the class of catalog
    // functions. A caller may build and run its query only when this returns SQL_SUCCESS.
    return zllCheckStmtState( aStmt, ZLL_FUNC_CATALOG, aErrorStack );
}

// Brings one argument into the form the rest of the code relies on: after success mLength is a
// real byte count of 0 or more, and it is 0 whenever mText is null. Nothing is copied; only the
// length in the caller's zllCatalogArg changes. A null text with length 5 comes out as length 0.
SQLRETURN zllCatalogTakeLength( zlsStmt * aStmt, zllCatalogArg * aArg, stlErrorStack * aErrorStack )
{
    (void)aStmt;

    // This has to be tested before the check for negative values, because SQL_NTS is itself
    // negative (-3) and would otherwise be refused.
    if( aArg->mLength == SQL_NTS )
    {
        aArg->mLength = ( aArg->mText == NULL ) ? 0 : (stlInt64)stlStrlen( aArg->mText );
        return SQL_SUCCESS;
    }

    // Whatever negative value is left cannot be a length. It is refused even when the text pointer
    // is null.
    if( aArg->mLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NEGATIVE_LENGTH, aErrorStack );
    }

    // A null pointer may arrive with any positive length. Forcing it to 0 lets later code test
    // mLength alone and keeps it from reading through the null pointer.
    if( aArg->mText == NULL )
    {
        aArg->mLength = 0;
    }

    return SQL_SUCCESS;
}

/*
 * Under SQL_ATTR_METADATA_ID an argument is an identifier: a double-quoted
 * one loses its quotes and keeps its case, any other is upper-cased.  The
 * caller's buffer is never written: the result is a copy in the statement's
 * region (set by zllCatalogTakeArgs).
 */
SQLRETURN zllCatalogIdentifier( zllCatalogArg * aArg, stlBool aMetadataId )
{
    // The const is cast away because the name is changed in place. That is correct only while
    // mText points at the writable copy made by zllCatalogTakeArgs, and that copy must be mLength
    // + 1 bytes long.
    stlChar  * sText = (stlChar *)aArg->mText;
    stlInt64   i;

    // Without the attribute the text is a pattern or an ordinary value, so its case and any quotes
    // are part of what the caller asked for and stay as they are.
    if( ( aMetadataId == STL_FALSE ) || ( sText == NULL ) )
    {
        return SQL_SUCCESS;
    }

    /* a lone quote is an ordinary one-byte name, never a length of -1 */
    if( ( aArg->mLength >= 2 ) && ( sText[0] == '"' ) && ( sText[aArg->mLength - 1] == '"' ) )
    {
        // Only pointer, length and one byte change. For the five bytes "Abc" including its quotes,
        // mText moves to A, mLength becomes 3, and index 4, the closing quote, becomes the
        // terminator. A name made of two quotes alone ends with length 0 but a pointer that is not
        // null, so it counts as given yet empty.
        aArg->mText = sText + 1;
        aArg->mLength -= 2;
        sText[aArg->mLength + 1] = '\0';
        return SQL_SUCCESS;
    }

    // Only the ASCII letters a to z are changed, so emp_1 becomes EMP_1 and bytes from 0x80 up
    // stay as they are. The length never changes, which is why the work can be done in place.
    for( i = 0; i < aArg->mLength; i++ )
    {
        if( stlIsAsciiLower( (stlUInt8)sText[i] ) == STL_TRUE )
        {
            sText[i] = (stlChar)stlToupper( (stlUInt8)sText[i] );
        }
    }

    return SQL_SUCCESS;
}

// Prepares an empty, terminated text in the statement's region. mSize counts the terminator's
// byte, so at most aSize - 1 characters fit. On failure aText is left unset and must not be used.
// There is no matching free, because the memory belongs to the region.
SQLRETURN zllCatalogAllocText( zlsStmt * aStmt, stlInt64 aSize, zllCatalogText * aText, stlErrorStack * aErrorStack )
{
    void * sBuffer = NULL;

    if( stlAllocRegionMem( &aStmt->mRegionMem, (stlInt32)aSize, &sBuffer, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    aText->mBuffer = (stlChar *)sBuffer;
    // An empty string is written at once so that the buffer is terminated even before the first
    // piece is appended.
    aText->mBuffer[0] = '\0';
    aText->mSize = aSize;
    aText->mLength = 0;
    aText->mOverflow = STL_FALSE;

    return SQL_SUCCESS;
}

/* Appends bytes as they are: the constant pieces need no formatter. */
static void zllCatalogAppendText( zllCatalogText * aText, const stlChar * aPiece )
{
    stlInt64 sLength = (stlInt64)stlStrlen( aPiece );

    // Overflow is sticky: after the first piece that did not fit, all later ones are dropped.
    // Without this a shorter later piece could still fit and leave a query with a hole in the
    // middle.
    if( aText->mOverflow == STL_TRUE )
    {
        return;
    }

    /* a cut piece would run a different query: the whole text is refused instead */
    if( sLength >= aText->mSize - aText->mLength )
    {
        aText->mOverflow = STL_TRUE;
        return;
    }

    // Copies the terminator along with the piece, so the text is a complete string after each
    // append. The test above keeps one byte for it: with 4 bytes of room a piece of 3 is accepted
    // and a piece of 4 is refused.
    stlMemmove( aText->mBuffer + aText->mLength, aPiece, (stlSize)sLength + 1 );
    aText->mLength += sLength;
}

// Adds text in one of three ways: a format without a percent sign is copied as it is, the exact
// format "%s" copies its one argument, and anything else is measured and then formatted. The
// result is not returned; a failure only sets mOverflow, which zllCatalogRun checks once at the
// end, so builders can append without testing each step.
void zllCatalogAppend( zllCatalogText * aText, const stlChar * aFormat, ... )
{
    va_list  sArgs;
    stlInt64 sRoom = aText->mSize - aText->mLength;
    stlInt32 sNeeded;

    // The whole format is scanned for a percent sign, so constant SQL containing one must be
    // passed through "%s" or have the sign doubled.
    if( stlStrchr( aFormat, '%' ) == NULL )
    {
        zllCatalogAppendText( aText, aFormat );
        return;
    }

    // Text passed this way is never read as a format, whatever characters it holds. This is how
    // condition heads and the long constant queries are added.
    if( stlStrcmp( aFormat, "%s" ) == 0 )
    {
        va_start( sArgs, aFormat );
        zllCatalogAppendText( aText, va_arg( sArgs, const stlChar * ) );
        va_end( sArgs );
        return;
    }

    if( aText->mOverflow == STL_TRUE )
    {
        return;
    }

    // A first pass only measures, so nothing is written until the result is known to fit. The
    // argument list is used up by measuring, which is why it is started afresh for the actual
    // formatting.
    va_start( sArgs, aFormat );
    sNeeded = stlGetVprintfBufferSize( aFormat, sArgs );
    va_end( sArgs );

    // A failed measurement is treated like a text that is too long. A need equal to the room is
    // refused too, which leaves a byte for the terminator.
    if( ( sNeeded < 0 ) || ( (stlInt64)sNeeded >= sRoom ) )
    {
        aText->mOverflow = STL_TRUE;
        return;
    }

    va_start( sArgs, aFormat );
    aText->mLength += stlVsnprintf( aText->mBuffer + aText->mLength, (stlSize)sRoom, aFormat, sArgs );
    va_end( sArgs );
}

// Appends a value for use inside a single-quoted SQL literal, doubling each quote so that it does
// not end the literal: O'Neil becomes O''Neil. The enclosing quotes come from the caller. It goes
// by aLength and not by a terminator, so a piece from the middle of a longer string, such as one
// entry of a table type list, can be passed directly.
void zllCatalogQuotedValue( zllCatalogText * aText, const stlChar * aValue, stlInt64 aLength )
{
    stlInt64 i;

    for( i = 0; ( i < aLength ) && ( aText->mOverflow == STL_FALSE ); i++ )
    {
        /* two bytes for a doubled quote, one for the terminator */
        if( aText->mLength + 3 > aText->mSize )
        {
            // The test assumes the worst case for every byte, so the text may be refused slightly
            // early. With size 10 and length 8 even a plain byte is refused, although that byte
            // and the terminator would just fit.
            aText->mOverflow = STL_TRUE;
            break;
        }
        // Adds the extra quote first; the line after the test then copies the original one like
        // any other byte.
        if( aValue[i] == '\'' )
        {
            aText->mBuffer[aText->mLength++] = '\'';
        }
        aText->mBuffer[aText->mLength++] = aValue[i];
    }

    // The terminator is written once, after the loop. If the loop overflowed, the buffer may be
    // left unterminated, so its content must not be used as a string; zllCatalogRun returns before
    // it would be.
    if( aText->mOverflow == STL_FALSE )
    {
        aText->mBuffer[aText->mLength] = '\0';
    }
}

// Adds one optional condition. aHead must end with the opening quote, because only the closing
// quote and a blank are added here: " AND TABLE_CATALOG = '" with the value TEST gives " AND
// TABLE_CATALOG = 'TEST' ". A null or empty argument adds nothing, so it does not restrict the
// result.
void zllCatalogCondition( zllCatalogText * aText, const stlChar * aHead, const zllCatalogArg * aArg )
{
    if( ( aArg->mText == NULL ) || ( aArg->mLength <= 0 ) )
    {
        return;
    }

    zllCatalogAppend( aText, "%s", aHead );
    zllCatalogQuotedValue( aText, aArg->mText, aArg->mLength );
    zllCatalogAppend( aText, "' " );
}

/* A condition written even for an empty argument (a name that must be matched exactly). */
static void zllCatalogConditionAlways( zllCatalogText * aText, const stlChar * aHead, const zllCatalogArg * aArg )
{
    // Differs from zllCatalogCondition in what an empty name does: the comparison stays and is
    // made with an empty literal. Dropping it would widen the query from one named table to all
    // tables that meet the other conditions.
    zllCatalogAppend( aText, "%s", aHead );
    zllCatalogQuotedValue( aText, ( aArg->mText == NULL ) ? "" : aArg->mText, aArg->mLength );
    zllCatalogAppend( aText, "' " );
}

/* A pattern condition: " AND <column> LIKE '" or, under SQL_ATTR_METADATA_ID, " AND <column> = '". */
static void zllCatalogPattern( zllCatalogText  * aText,
                               const stlChar   * aColumn,
                               const zllCatalogArg * aArg,
                               stlBool           aMetadataId )
{
    // The longest head built from the column names in use, the one for CURRENT_CATALOG() with
    // LIKE, is 29 characters. The column must be a short constant, since a head cut by the size
    // limit would lose its opening quote.
    stlChar sHead[128];

    // An identifier has no wildcards, so under the attribute a name such as EMP_1 must be compared
    // with = ; with LIKE its underscore would also match EMPX1.
    stlSnprintf( sHead, STL_SIZEOF( sHead ), " AND %s %s '", aColumn, ( aMetadataId == STL_TRUE ) ? "=" : "LIKE" );
    zllCatalogCondition( aText, sHead, aArg );
}

// Common last step of the catalog functions: refuse an overflowed text, convert it through the
// connection, and execute it on the statement. Each builder calls it exactly once, as its return
// value.
SQLRETURN zllCatalogRun( zlsStmt * aStmt, zllCatalogText * aText, stlErrorStack * aErrorStack )
{
    stlChar  * sSql = NULL;
    stlInt64   sRowCount = -1;
    stlBool    sWithInfo = STL_FALSE;

    // Tested before the buffer is used at all, as an overflowed text may be incomplete and
    // unterminated.
    if( aText->mOverflow == STL_TRUE )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_TEXT_TOO_LONG, aErrorStack );
    }

    /* the arguments are in the client character set, like any SQL text */
    if( aStmt->mDbc->mConvertFuncVector.mConvertSQLFunc( aStmt,
                                                         aText->mBuffer,
                                                         (stlInt32)aText->mLength,
                                                         &sSql,
                                                         aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    aStmt->mParamCount = -1;

    // The markers are counted in the converted text, the same text that is executed, and not in
    // the buffer the builder filled.
    if( zlxExecDirect( aStmt, sSql, zliCountMarkers( sSql ), &sRowCount, &sWithInfo, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    // A warning raised during execution must still reach the application, so success is split into
    // its two ODBC codes here.
    return ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/*
 * The argument checks every catalog function shares, around its own value
 * checks: the lengths in argument order, then (after aValueCheck) the
 * arguments that SQL_ATTR_METADATA_ID requires, and the identifier form.
 * Bit i of aRequired marks argument i as required in that mode.
 */
template< typename tValueCheck >
static SQLRETURN zllCatalogTakeArgs( zlsStmt         * aStmt,
                                     zllCatalogArg   * aArgs,
                                     stlInt32          aCount,
                                     stlUInt32         aRequired,
                                     const stlChar   * aRequiredDetail,
                                     stlErrorStack   * aErrorStack,
                                     tValueCheck    && aValueCheck )
{
    // The attribute is reduced to a stlBool once, and only the exact value SQL_TRUE turns
    // identifier handling on.
    stlBool    sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN  sReturn;
    void     * sCopy = NULL;
    stlInt32   i;

    // All lengths are settled before anything else looks at the arguments. The first bad one ends
    // the call, so with two bad lengths the earlier argument decides the error.
    for( i = 0; i < aCount; i++ )
    {
        sReturn = zllCatalogTakeLength( aStmt, &aArgs[i], aErrorStack );
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }
    }

    // Runs after the lengths and before the SQL_ATTR_METADATA_ID rules. So if SQLPrimaryKeys gets
    // both a null schema and a null table under the attribute, the error is the one for TableName,
    // raised by the value check.
    sReturn = aValueCheck();
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // In the ordinary mode the arguments go on pointing at the caller's text. No copy is needed
    // because the builders only read it, and they do so before the call returns.
    if( sMetadataId == STL_FALSE )
    {
        return SQL_SUCCESS;
    }

    for( i = 0; i < aCount; i++ )
    {
        // A required argument is only refused for being null. An empty string passes and later
        // adds no condition, unless the function uses zllCatalogConditionAlways for it.
        if( ( ( aRequired >> i ) & 1 ) && ( aArgs[i].mText == NULL ) )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, aRequiredDetail, aErrorStack );
        }
        // An optional argument that was not given stays null, so later null tests still recognise
        // it.
        if( aArgs[i].mText == NULL )
        {
            continue;
        }
        // The extra byte is for the terminator and also means that an empty name never asks for a
        // block of 0 bytes.
        if( stlAllocRegionMem( &aStmt->mRegionMem, (stlInt32)aArgs[i].mLength + 1, &sCopy, aErrorStack )
            != STL_SUCCESS )
        {
            return SQL_ERROR;
        }
        // Copied by length, since a caller that passed an explicit length need not have terminated
        // its text. The terminator is therefore added separately.
        stlMemmove( sCopy, aArgs[i].mText, (stlSize)aArgs[i].mLength );
        ( (stlChar *)sCopy )[aArgs[i].mLength] = '\0';
        aArgs[i].mText = (const stlChar *)sCopy;
        // The result can be ignored because zllCatalogIdentifier returns SQL_SUCCESS on every
        // path. The call comes last in the loop because it may move mText off the start of the
        // copy and shorten it.
        STL_IGNORE( zllCatalogIdentifier( &aArgs[i], STL_TRUE ) );
    }

    return SQL_SUCCESS;
}

/* The states, the arguments and a text buffer of the default size, in that order. */
template< typename tValueCheck >
static SQLRETURN zllCatalogBegin( zlsStmt         * aStmt,
                                  zllCatalogArg   * aArgs,
                                  stlInt32          aCount,
                                  stlUInt32         aRequired,
                                  const stlChar   * aRequiredDetail,
                                  zllCatalogText  * aText,
                                  stlErrorStack   * aErrorStack,
                                  tValueCheck    && aValueCheck )
{
    // aText may be used only if this function returns SQL_SUCCESS. zllTables, zllColumns and
    // zllProcedureColumns make the same three steps themselves, the first because its type list is
    // handled apart and the other two because they need buffers of other sizes.
    SQLRETURN sReturn = zllCatalogCheckStates( aStmt, aErrorStack );

    if( sReturn == SQL_SUCCESS )
    {
        sReturn = zllCatalogTakeArgs( aStmt, aArgs, aCount, aRequired, aRequiredDetail, aErrorStack,
                                      std::forward< tValueCheck >( aValueCheck ) );
    }
    // The buffer is taken last, so a call refused for its state or its arguments takes no text
    // memory from the region.
    if( ( sReturn == SQL_SUCCESS ) &&
        ( zllCatalogAllocText( aStmt, ZLL_CATALOG_TEXT_SIZE, aText, aErrorStack ) != SQL_SUCCESS ) )
    {
        sReturn = SQL_ERROR;
    }

    return sReturn;
}

// Passed by functions that have no values of their own to check. With it a null name is an error
// only if SQL_ATTR_METADATA_ID makes that name required.
static SQLRETURN zllCatalogNoValueCheck()
{
    return SQL_SUCCESS;
}

/*
 * The type mapping of SQLColumns and SQLProcedureColumns: the view's
 * DATA_TYPE text decides six result columns.  p is INTERVAL_PRECISION,
 * s DATETIME_PRECISION, L CHARACTER_MAXIMUM_LENGTH, O CHARACTER_OCTET_LENGTH,
 * P NUMERIC_PRECISION, S NUMERIC_SCALE; NULL where the cell is null.
 */
#define ZLL_P   "INTERVAL_PRECISION"
#define ZLL_L   "CHARACTER_MAXIMUM_LENGTH"
#define ZLL_O   "CHARACTER_OCTET_LENGTH"
// For NUMBER, NUMERIC and DECIMAL the buffer length is this plus 2, the two extra bytes being for
// a sign and a decimal point.
#define ZLL_NP  "NUMERIC_PRECISION"
#define ZLL_NS  "NUMERIC_SCALE"
#define ZLL_S   "DATETIME_PRECISION"
// Picks the display size of types with fractional seconds, since the decimal point only appears
// when there are digits after it. For TIME WITHOUT TIME ZONE a precision of 6 gives 9 + 6 = 15, as
// in hh:mm:ss.ffffff, and 0 gives 8. A null precision does not equal 0, so it takes the ELSE
// branch and the sum becomes null.
#define ZLL_FRACTION( aWith, aWithout ) \
    "CASE WHEN " ZLL_S " = 0 THEN " aWithout " ELSE " aWith " END"

// One row of the mapping. The cells are SQL expressions and not values: a cell such as
// NUMERIC_PRECISION is pasted into the query and evaluated by the server for each result row.
typedef struct zllCatalogTypeRow
{
    // Compared with the view's DATA_TYPE text for equality, so the spelling must match exactly. It
    // is put between single quotes without doubling, so it must not contain one.
    const stlChar * mTypeName;
    // Indexed by zllTypeCell, so the order here, in the enum and in each row of the table must be
    // the same.
    const stlChar * mCell[6];   /* DATA_TYPE, COLUMN_SIZE, BUFFER_LENGTH, DECIMAL_DIGITS, SQL_DATA_TYPE, SQL_DATETIME_SUB */
} zllCatalogTypeRow;

// To add a type, add one row; both catalog functions pick it up. As an example, NUMBER with
// precision 10 and scale 2 reports size 10, buffer length 12 and 2 decimal digits. Date, time and
// interval types differ between their first and fifth cells: DATE is 91 as DATA_TYPE, but 9 with
// subcode 1 as SQL_DATA_TYPE. INTERVAL DAY TO SECOND with leading precision 2 and fraction 6 has
// size 10 + 2 + 6 = 18.
static const zllCatalogTypeRow gZllCatalogTypes[] =
{
    { "ROWID",                        { "-101", "23", "23", NULL, "-101", NULL } },
    { "NATIVE_BIGINT",                { "-5", ZLL_NP, "8", "0", "-5", NULL } },
    { "BINARY LONG VARYING",          { "-4", ZLL_L, ZLL_O, NULL, "-4", NULL } },
    { "BINARY VARYING",               { "-3", ZLL_L, ZLL_O, NULL, "-3", NULL } },
    { "BINARY",                       { "-2", ZLL_L, ZLL_O, NULL, "-2", NULL } },
    { "CHARACTER LONG VARYING",       { "-1", ZLL_L, ZLL_O, NULL, "-1", NULL } },
    { "CHARACTER",                    { "1", ZLL_L, ZLL_O, NULL, "1", NULL } },
    { "NUMBER",                       { "2", ZLL_NP, ZLL_NP " + 2", ZLL_NS, "2", NULL } },
    { "NUMERIC",                      { "2", ZLL_NP, ZLL_NP " + 2", ZLL_NS, "2", NULL } },
    { "DECIMAL",                      { "3", ZLL_NP, ZLL_NP " + 2", ZLL_NS, "3", NULL } },
    { "NATIVE_INTEGER",               { "4", ZLL_NP, "4", "0", "4", NULL } },
    { "NATIVE_SMALLINT",              { "5", ZLL_NP, "2", "0", "5", NULL } },
    { "FLOAT",                        { "6", ZLL_NP, "8", NULL, "6", NULL } },
    { "NATIVE_REAL",                  { "7", ZLL_NP, "4", NULL, "7", NULL } },
    { "NATIVE_DOUBLE",                { "8", ZLL_NP, "8", NULL, "8", NULL } },
    { "CHARACTER VARYING",            { "12", ZLL_L, ZLL_O, NULL, "12", NULL } },
    { "BIT",                          { "14", ZLL_L, ZLL_O, NULL, "14", NULL } },
    { "BIT VARYING",                  { "15", ZLL_L, ZLL_O, NULL, "15", NULL } },
    { "BOOLEAN",                      { "16", "5", "1", NULL, "16", NULL } },
    { "REF",                          { "20", NULL, NULL, NULL, "20", NULL } },
    { "BINARY LARGE OBJECT",          { "30", ZLL_L, ZLL_O, NULL, "30", NULL } },
    { "CHARACTER LARGE OBJECT",       { "40", ZLL_L, ZLL_O, NULL, "40", NULL } },
    { "DATE",                         { "91", "10", "6", NULL, "9", "1" } },
    { "TIME WITHOUT TIME ZONE",       { "92", ZLL_FRACTION( "9 + " ZLL_S, "8" ), "6", ZLL_S, "9", "2" } },
    { "TIMESTAMP WITHOUT TIME ZONE",  { "93", ZLL_FRACTION( "20 + " ZLL_S, "19" ), "16", ZLL_S, "9", "3" } },
    { "TIME WITH TIME ZONE",          { "94", ZLL_FRACTION( "15 + " ZLL_S, "14" ), "16", ZLL_S, "9", "4" } },
    { "TIMESTAMP WITH TIME ZONE",     { "95", ZLL_FRACTION( "26 + " ZLL_S, "25" ), "20", ZLL_S, "9", "5" } },
    { "INTERVAL YEAR",                { "101", ZLL_P, "34", NULL, "10", "1" } },
    { "INTERVAL MONTH",               { "102", ZLL_P, "34", NULL, "10", "2" } },
    { "INTERVAL YEAR TO MONTH",       { "107", "3 + " ZLL_P, "34", NULL, "10", "7" } },
    { "INTERVAL DAY",                 { "103", ZLL_P, "34", NULL, "10", "3" } },
    { "INTERVAL HOUR",                { "104", ZLL_P, "34", NULL, "10", "4" } },
    { "INTERVAL MINUTE",              { "105", ZLL_P, "34", NULL, "10", "5" } },
    { "INTERVAL SECOND",              { "106", ZLL_FRACTION( ZLL_P " + " ZLL_S " + 1", ZLL_P ), "34", ZLL_S, "10", "6" } },
    { "INTERVAL DAY TO HOUR",         { "108", "3 + " ZLL_P, "34", NULL, "10", "8" } },
    { "INTERVAL DAY TO MINUTE",       { "109", "6 + " ZLL_P, "34", NULL, "10", "9" } },
    { "INTERVAL DAY TO SECOND",       { "110", ZLL_FRACTION( "10 + " ZLL_P " + " ZLL_S, "9 + " ZLL_P ), "34", ZLL_S, "10", "10" } },
    { "INTERVAL HOUR TO MINUTE",      { "111", "3 + " ZLL_P, "34", NULL, "10", "11" } },
    { "INTERVAL HOUR TO SECOND",      { "112", ZLL_FRACTION( "7 + " ZLL_P " + " ZLL_S, "6 + " ZLL_P ), "34", ZLL_S, "10", "12" } },
    { "INTERVAL MINUTE TO SECOND",    { "113", ZLL_FRACTION( "4 + " ZLL_P " + " ZLL_S, "3 + " ZLL_P ), "34", ZLL_S, "10", "13" } },
};

// The values are array indexes into mCell, starting at 0. Reordering them without reordering the
// table would silently put sizes under types, with no compiler error.
typedef enum
{
    ZLL_TYPE_CELL_DATA_TYPE = 0,
    ZLL_TYPE_CELL_COLUMN_SIZE,
    ZLL_TYPE_CELL_BUFFER_LENGTH,
    ZLL_TYPE_CELL_DECIMAL_DIGITS,
    ZLL_TYPE_CELL_SQL_DATA_TYPE,
    ZLL_TYPE_CELL_DATETIME_SUB
} zllTypeCell;

/* One mapped result column: CAST( CASE DATA_TYPE WHEN ... END AS <type> ) AS <name>, then aSeparator. */
static void zllCatalogTypeColumn( zllCatalogText * aText,
                                  zllTypeCell      aCell,
                                  const stlChar  * aType,
                                  const stlChar  * aName )
{
    // Writes one CASE with a branch for each type that has a value in the chosen cell. The text
    // ends with a comma and a blank, so another result column must always follow it in the query.
    stlInt32 i;

    zllCatalogAppend( aText, "CAST( CASE DATA_TYPE" );
    for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZllCatalogTypes ); i++ )
    {
        // A null cell gets no branch, so the type falls through to ELSE NULL. That gives the right
        // result and keeps the text shorter; for the datetime subcode only the date, time and
        // interval rows produce a branch.
        if( gZllCatalogTypes[i].mCell[aCell] != NULL )
        {
            // For COLUMN_SIZE the DATE row adds " WHEN 'DATE' THEN 10". The second cell is
            // inserted without quotes because it is an expression or a number.
            zllCatalogAppend( aText, " WHEN '%s' THEN %s", gZllCatalogTypes[i].mTypeName,
                              gZllCatalogTypes[i].mCell[aCell] );
        }
    }
    // The ELSE branch also covers a type that the table does not know: the row is still returned,
    // with null in this column. The cast fixes the column's type, which branches of differing
    // kinds would otherwise leave to the server.
    zllCatalogAppend( aText, " ELSE NULL END AS %s ) AS %s, ", aType, aName );
}

/*
 * SQLTables
 */

/* The TableType list: comma-separated pieces, trimmed, enclosing single quotes removed, each a LIKE. */
static void zllCatalogTableTypes( zllCatalogText * aText, const zllCatalogArg * aTypes )
{
    // aTypes->mText must not be null, as pointer arithmetic starts on it at once; zllTables tests
    // that first. Pieces are cut out with two pointers and the caller's list is never modified.
    const stlChar * sPiece = aTypes->mText;
    const stlChar * sEnd = aTypes->mText + aTypes->mLength;
    const stlChar * sComma;
    const stlChar * sLast;
    stlBool         sFirst = STL_TRUE;

    // The comparison includes the end itself, so an empty list or one ending in a comma yields a
    // last empty piece, which is dropped below. The loop ends because the step past the final
    // piece sets sPiece to sEnd + 1.
    while( sPiece <= sEnd )
    {
        for( sComma = sPiece; ( sComma < sEnd ) && ( *sComma != ',' ); sComma++ )
        {
        }
        sLast = sComma;
        while( ( sPiece < sLast ) && ( stlIsAsciiBlank( (stlUInt8)*sPiece ) == STL_TRUE ) )
        {
            sPiece++;
        }
        while( ( sLast > sPiece ) && ( stlIsAsciiBlank( (stlUInt8)sLast[-1] ) == STL_TRUE ) )
        {
            sLast--;
        }
        // At least two characters are needed, so a single quote is not taken as both the opening
        // and the closing one. Blanks are trimmed before this, so quotes are found even with
        // spaces around them, while blanks inside the quotes are kept.
        if( ( sLast - sPiece >= 2 ) && ( *sPiece == '\'' ) && ( sLast[-1] == '\'' ) )
        {
            sPiece++;
            sLast--;
        }
        if( sLast > sPiece )
        {
            // The first piece that is not empty opens a parenthesis and the others are joined with
            // OR. The list 'TABLE', VIEW becomes AND ( DBC_TABLE_TYPE LIKE 'TABLE' OR
            // DBC_TABLE_TYPE LIKE 'VIEW' ). Without the parentheses the OR would bind more loosely
            // than the schema and table conditions and let other rows through.
            zllCatalogAppend( aText, ( sFirst == STL_TRUE ) ? " AND ( DBC_TABLE_TYPE LIKE '" : " OR DBC_TABLE_TYPE LIKE '" );
            zllCatalogQuotedValue( aText, sPiece, sLast - sPiece );
            zllCatalogAppend( aText, "' " );
            sFirst = STL_FALSE;
        }
        sPiece = sComma + 1;
    }

    // Closed only if it was opened. A list of nothing but blanks and commas adds no condition and
    // so matches every type.
    if( sFirst == STL_FALSE )
    {
        zllCatalogAppend( aText, ") " );
    }
}

// Starts with a blank because ZLL_TABLES_LIST joins it directly to the view name. The names are
// those of the result columns, so one text serves all forms of the query.
#define ZLL_TABLES_ORDER " ORDER BY TABLE_TYPE, TABLE_CAT, TABLE_SCHEM, TABLE_NAME"
// Builds the query for SQLTables' three listing forms, where one column carries values and the
// others are null. The view has one row per table, and DISTINCT reduces that to one row per
// catalog, schema or type. The arguments are pasted as literals, so they must be string literals
// holding SQL expressions.
#define ZLL_TABLES_LIST( aCat, aSchem, aType ) \
    "SELECT DISTINCT CAST( " aCat " AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, " \
    "CAST( " aSchem " AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, " \
    "CAST( NULL AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, " \
    "CAST( " aType " AS VARCHAR(254 OCTETS) ) AS TABLE_TYPE, " \
    "CAST( NULL AS VARCHAR(254 OCTETS) ) AS REMARKS " \
    "FROM INFORMATION_SCHEMA.TABLES@LOCAL" ZLL_TABLES_ORDER

// Chooses between four queries: a list of catalogs, of schemas or of table types when that
// argument starts with a percent sign and the names beside it are empty, and otherwise the
// ordinary table search.
SQLRETURN zllTables( zlsStmt       * aStmt,
                     zllCatalogArg   aCatalog,
                     zllCatalogArg   aSchema,
                     zllCatalogArg   aTable,
                     zllCatalogArg   aTableType,
                     stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[4] = { aCatalog, aSchema, aTable, aTableType };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    sReturn = zllCatalogCheckStates( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    /* the type list is always compared with LIKE: it takes no identifier form */
    sReturn = zllCatalogTakeArgs( aStmt, sArgs, 3, gZllRequiredSchemaObject, ZLL_DETAIL_MD_SCHEMA_TABLE, aErrorStack,
                                  zllCatalogNoValueCheck );
    // The type list only has its length settled, and only after the three names have passed, so an
    // error in a name is reported ahead of one in the list.
    if( sReturn == SQL_SUCCESS )
    {
        sReturn = zllCatalogTakeLength( aStmt, &sArgs[3], aErrorStack );
    }
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( zllCatalogAllocText( aStmt, ZLL_CATALOG_TEXT_SIZE, &sText, aErrorStack ) != SQL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The length is tested before the first character is read, which also covers a null pointer,
    // since its length is 0 by now. For the same reason the tests for 0 accept a null name and an
    // empty one alike.
    if( ( sArgs[0].mLength > 0 ) && ( sArgs[0].mText[0] == '%' ) &&
        ( sArgs[1].mLength == 0 ) && ( sArgs[2].mLength == 0 ) )
    {
        // The catalog list is refused unless the environment's version is exactly SQL_OV_ODBC3.
        // The schema and type lists below have no such condition.
        if( aStmt->mDbc->mEnv->mOdbcVersion != SQL_OV_ODBC3 )
        {
            return zllError( ZLE_ERRCODE_OPTIONAL_FEATURE_NOT_IMPLEMENTED, NULL, aErrorStack );
        }
        zllCatalogAppend( &sText, "%s", ZLL_TABLES_LIST( "CURRENT_CATALOG()", "NULL", "NULL" ) );
    }
    else if( ( sArgs[1].mLength > 0 ) && ( sArgs[1].mText[0] == '%' ) &&
             ( sArgs[0].mLength == 0 ) && ( sArgs[2].mLength == 0 ) )
    {
        zllCatalogAppend( &sText, "%s", ZLL_TABLES_LIST( "NULL", "TABLE_SCHEMA", "NULL" ) );
    }
    else if( ( sArgs[3].mLength > 0 ) && ( sArgs[3].mText[0] == '%' ) &&
             ( sArgs[0].mLength == 0 ) && ( sArgs[1].mLength == 0 ) && ( sArgs[2].mLength == 0 ) )
    {
        zllCatalogAppend( &sText, "%s", ZLL_TABLES_LIST( "NULL", "NULL", "DBC_TABLE_TYPE" ) );
    }
    else
    {
        // The condition 1 = 1 changes nothing but lets each optional condition begin with AND,
        // whichever of them turns out to be the first.
        zllCatalogAppend( &sText,
                          "SELECT CAST( CURRENT_CATALOG() AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, "
                          "CAST( TABLE_SCHEMA AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, "
                          "CAST( TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, "
                          "CAST( DBC_TABLE_TYPE AS VARCHAR(254 OCTETS) ) AS TABLE_TYPE, "
                          "COMMENTS AS REMARKS "
                          "FROM INFORMATION_SCHEMA.TABLES@LOCAL WHERE 1 = 1 " );
        // The function's value is the same for every row, so a catalog that does not match empties
        // the whole result.
        zllCatalogPattern( &sText, "CURRENT_CATALOG()", &sArgs[0], sMetadataId );
        zllCatalogPattern( &sText, "TABLE_SCHEMA", &sArgs[1], sMetadataId );
        zllCatalogPattern( &sText, "TABLE_NAME", &sArgs[2], sMetadataId );
        // A null list means no restriction by type, and it must not reach zllCatalogTableTypes,
        // which works on the pointer directly.
        if( sArgs[3].mText != NULL )
        {
            zllCatalogTableTypes( &sText, &sArgs[3] );
        }
        // Skips the macro's leading blank, since the text before it already ends in one. The
        // offset depends on that blank being a single character.
        zllCatalogAppend( &sText, "%s", &ZLL_TABLES_ORDER[1] );
    }

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

/*
 * SQLColumns and SQLProcedureColumns
 */

static void zllCatalogBuildMappedColumns( zllCatalogText * aText )
{
    // The order of these columns is the order ODBC gives them in both result sets, and
    // applications may read them by number. Moving a line here would therefore change the result
    // for SQLColumns and SQLProcedureColumns together.
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_DATA_TYPE, "NATIVE_SMALLINT", "DATA_TYPE" );
    zllCatalogAppend( aText, "CAST( DATA_TYPE AS " ZLL_CATALOG_NAME_TYPE " ) AS TYPE_NAME, " );
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_COLUMN_SIZE, "NATIVE_INTEGER", "COLUMN_SIZE" );
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_BUFFER_LENGTH, "NATIVE_INTEGER", "BUFFER_LENGTH" );
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_DECIMAL_DIGITS, "NATIVE_SMALLINT", "DECIMAL_DIGITS" );
    zllCatalogAppend( aText, "CAST( NUMERIC_PRECISION_RADIX AS NATIVE_SMALLINT ) AS NUM_PREC_RADIX, " );
}

static void zllCatalogBuildMappedSqlType( zllCatalogText * aText )
{
    // The second block of shared columns. It is separate from the first because each function puts
    // its own NULLABLE, REMARKS and COLUMN_DEF between the two.
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_SQL_DATA_TYPE, "NATIVE_SMALLINT", "SQL_DATA_TYPE" );
    zllCatalogTypeColumn( aText, ZLL_TYPE_CELL_DATETIME_SUB, "NATIVE_SMALLINT", "SQL_DATETIME_SUB" );
    zllCatalogAppend( aText, "CAST( CHARACTER_OCTET_LENGTH AS NATIVE_INTEGER ) AS CHAR_OCTET_LENGTH, "
                             "CAST( ORDINAL_POSITION AS NATIVE_INTEGER ) AS ORDINAL_POSITION, " );
}

// Size of each cached block, terminator included. Every new row in gZllCatalogTypes lengthens
// several CASE expressions, so this limit and the buffers of the two functions that copy the
// blocks have to be kept in view when types are added.
#define ZLL_CATALOG_MAPPED_TEXT_SIZE 16384

/*
 * The type-mapped result columns are the same text on every call: built
 * once from the type table (a thread-safe static), then copied.
 */
static const stlChar * zllCatalogMappedText( void ( *aBuild )( zllCatalogText * ), stlChar * aStore )
{
    // Sets up a text over static storage and not over a statement's region, as the result must
    // outlive the statement that first asks for it. The values are in member order: buffer, size,
    // length, overflow flag.
    zllCatalogText sText = { aStore, ZLL_CATALOG_MAPPED_TEXT_SIZE, 0, STL_FALSE };

    aStore[0] = '\0';
    aBuild( &sText );
    // Overflow is an assertion and not a returned error because the input is constant: either the
    // table fits for every call or for none.
    STL_ASSERT( sText.mOverflow == STL_FALSE );

    return aStore;
}

static void zllCatalogMappedColumns( zllCatalogText * aText )
{
    static stlChar         sStore[ZLL_CATALOG_MAPPED_TEXT_SIZE];
    // C++ runs this initialisation once, at the first call, and makes other threads wait for it,
    // so no lock is needed here. The store must be static too, because the pointer refers to it on
    // all later calls, and nothing may write to it afterwards.
    static const stlChar * sText = zllCatalogMappedText( zllCatalogBuildMappedColumns, sStore );

    // Uses the plain copy, so this long text is neither scanned for percent signs nor treated as a
    // format.
    zllCatalogAppendText( aText, sText );
}

static void zllCatalogMappedSqlType( zllCatalogText * aText )
{
    // This block has its own store. Sharing one with zllCatalogMappedColumns would let the block
    // built second overwrite the first, which is still being used.
    static stlChar         sStore[ZLL_CATALOG_MAPPED_TEXT_SIZE];
    static const stlChar * sText = zllCatalogMappedText( zllCatalogBuildMappedSqlType, sStore );

    zllCatalogAppendText( aText, sText );
}

// Builds the SQLColumns result from the column view: fixed columns, the two cached mapping blocks
// around the nullability columns, then the conditions. The order of the appends is the order of
// the result columns.
SQLRETURN zllColumns( zlsStmt       * aStmt,
                      zllCatalogArg   aCatalog,
                      zllCatalogArg   aSchema,
                      zllCatalogArg   aTable,
                      zllCatalogArg   aColumn,
                      stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[4] = { aCatalog, aSchema, aTable, aColumn };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    sReturn = zllCatalogCheckStates( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    // The two mapping blocks need a buffer of their own size here. Unlike in zllCatalogBegin it is
    // allocated before the arguments are checked, so a refused argument leaves it in the region.
    if( zllCatalogAllocText( aStmt, ZLL_CATALOG_COLUMNS_TEXT_SIZE, &sText, aErrorStack ) != SQL_SUCCESS )
    {
        return SQL_ERROR;
    }
    sReturn = zllCatalogTakeArgs( aStmt, sArgs, 4, gZllRequiredColumns, ZLL_DETAIL_MD_COLUMNS,
                                  aErrorStack, zllCatalogNoValueCheck );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    zllCatalogAppend( &sText,
                      "SELECT CAST( TABLE_CATALOG AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, "
                      "CAST( TABLE_SCHEMA AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, "
                      "CAST( TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, "
                      "CAST( COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, " );
    zllCatalogMappedColumns( &sText );
    // The view holds nullability as the text 'TRUE' or something else. It is returned twice, here
    // as the number 1 or 0 and at the end of the row as YES or NO, so both expressions must test
    // the same value.
    zllCatalogAppend( &sText,
                      "CAST( CASE WHEN IS_NULLABLE = 'TRUE' THEN 1 ELSE 0 END AS NATIVE_SMALLINT ) AS NULLABLE, "
                      "COMMENTS AS REMARKS, "
                      "CAST( COLUMN_DEFAULT AS VARCHAR(2048 OCTETS) ) AS COLUMN_DEF, " );
    zllCatalogMappedSqlType( &sText );
    zllCatalogAppend( &sText,
                      "CAST( CASE WHEN IS_NULLABLE = 'TRUE' THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) ) "
                      "AS IS_NULLABLE "
                      "FROM INFORMATION_SCHEMA.COLUMNS@LOCAL WHERE 1 = 1 " );
    // The catalog is compared exactly, even with SQL_ATTR_METADATA_ID off, because ODBC does not
    // treat it as a pattern here. zllTables differs and passes its catalog through
    // zllCatalogPattern.
    zllCatalogCondition( &sText, " AND CURRENT_CATALOG() = '", &sArgs[0] );
    zllCatalogPattern( &sText, "TABLE_SCHEMA", &sArgs[1], sMetadataId );
    zllCatalogPattern( &sText, "TABLE_NAME", &sArgs[2], sMetadataId );
    zllCatalogPattern( &sText, "COLUMN_NAME", &sArgs[3], sMetadataId );
    // Ordering by position within the table returns the columns as they were declared and not by
    // name.
    zllCatalogAppend( &sText, "ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, ORDINAL_POSITION" );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

SQLRETURN zllProcedureColumns( zlsStmt       * aStmt,
                               zllCatalogArg   aCatalog,
                               zllCatalogArg   aSchema,
                               zllCatalogArg   aProc,
                               zllCatalogArg   aColumn,
                               stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[4] = { aCatalog, aSchema, aProc, aColumn };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    sReturn = zllCatalogCheckStates( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    // Allocated ahead of the argument checks, as in zllColumns, but with the size set for this
    // function's query.
    if( zllCatalogAllocText( aStmt, ZLL_CATALOG_PROC_COLUMNS_SIZE, &sText, aErrorStack ) != SQL_SUCCESS )
    {
        return SQL_ERROR;
    }
    sReturn = zllCatalogTakeArgs( aStmt, sArgs, 4, gZllRequiredColumns, ZLL_DETAIL_MD_PROC_COLUMNS, aErrorStack,
                                  zllCatalogNoValueCheck );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // IS_RESULT is tested first, so a return value is reported as 5 whatever its parameter mode
    // is. The other numbers are ODBC's codes: 1 for input, 2 for input and output, 4 for output,
    // and 0 when the mode is none of these.
    zllCatalogAppend( &sText,
                      "SELECT CAST( SPECIFIC_CATALOG AS VARCHAR(128 OCTETS) ) AS PROCEDURE_CAT, "
                      "CAST( SPECIFIC_SCHEMA AS VARCHAR(128 OCTETS) ) AS PROCEDURE_SCHEM, "
                      "CAST( SPECIFIC_NAME AS VARCHAR(128 OCTETS) ) AS PROCEDURE_NAME, "
                      "CAST( PARAMETER_NAME AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, "
                      "CAST( CASE WHEN IS_RESULT = TRUE THEN 5 WHEN PARAMETER_MODE = 'IN' THEN 1 "
                      "WHEN PARAMETER_MODE = 'OUT' THEN 4 WHEN PARAMETER_MODE = 'INOUT' THEN 2 ELSE 0 END "
                      "AS NATIVE_SMALLINT ) AS COLUMN_TYPE, " );
    zllCatalogMappedColumns( &sText );
    // NULLABLE is the constant 1 here, in step with the constant 'YES' for IS_NULLABLE further
    // down. REMARKS is a typed null, which keeps the column in its place in the result.
    zllCatalogAppend( &sText,
                      "CAST( 1 AS NATIVE_SMALLINT ) AS NULLABLE, "
                      "CAST( NULL AS VARCHAR(254 OCTETS) ) AS REMARKS, "
                      "CAST( PARAMETER_DEFAULT AS VARCHAR(2048 OCTETS) ) AS COLUMN_DEF, " );
    zllCatalogMappedSqlType( &sText );
    zllCatalogAppend( &sText,
                      "CAST( 'YES' AS VARCHAR(3 OCTETS) ) AS IS_NULLABLE "
                      "FROM INFORMATION_SCHEMA.PARAMETERS@LOCAL WHERE 1 = 1 " );
    zllCatalogCondition( &sText, " AND SPECIFIC_CATALOG = '", &sArgs[0] );
    zllCatalogPattern( &sText, "SPECIFIC_SCHEMA", &sArgs[1], sMetadataId );
    zllCatalogPattern( &sText, "SPECIFIC_NAME", &sArgs[2], sMetadataId );
    zllCatalogPattern( &sText, "PARAMETER_NAME", &sArgs[3], sMetadataId );
    // COLUMN_TYPE comes before the position, so within one procedure the inputs are listed first
    // and, by its code 5, the return value last.
    zllCatalogAppend( &sText,
                      "ORDER BY PROCEDURE_CAT, PROCEDURE_SCHEM, PROCEDURE_NAME, COLUMN_TYPE, ORDINAL_POSITION " );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

/*
 * SQLGetTypeInfo: its own frame, the API lock only around the execution.
 */

#define ZLL_TYPE_INFO_COLUMNS \
    "TYPE_NAME, ODBC_DATA_TYPE AS DATA_TYPE, COLUMN_SIZE, LITERAL_PREFIX, LITERAL_SUFFIX, CREATE_PARAMS, " \
    "NULLABLE, CASE_SENSITIVE, SEARCHABLE, UNSIGNED_ATTRIBUTE, FIXED_PREC_SCALE, AUTO_UNIQUE_VALUE, " \
    "LOCAL_TYPE_NAME, MINIMUM_SCALE, MAXIMUM_SCALE, SQL_DATA_TYPE, SQL_DATETIME_SUB, NUM_PREC_RADIX, " \
    "INTERVAL_PRECISION FROM DEFINITION_SCHEMA.TYPE_INFO@LOCAL"

// Unlike the other builders it keeps its text in a local array and takes nothing from the
// statement's region for it. It has no name arguments, so it goes from the state check straight to
// building the query.
static SQLRETURN zllGetTypeInfo( zlsStmt * aStmt, SQLSMALLINT aDataType, stlErrorStack * aErrorStack )
{
    stlChar        sBuffer[ZLL_CATALOG_TEXT_SIZE];
    // The overflow flag and length start at zero, and the first byte is cleared just below, which
    // together give the same starting state as zllCatalogAllocText.
    zllCatalogText sText = { sBuffer, STL_SIZEOF( sBuffer ), 0, STL_FALSE };
    SQLRETURN      sReturn;

    sBuffer[0] = '\0';
    sReturn = zllCatalogCheckStates( aStmt, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // SQL_ALL_TYPES asks for the whole table, so no condition is written; comparing with that
    // constant would instead look for a type of that number.
    if( aDataType == SQL_ALL_TYPES )
    {
        zllCatalogAppend( &sText, "SELECT " ZLL_TYPE_INFO_COLUMNS );
    }
    else
    {
        // This text has a %d, so it goes through the formatter; the column list must therefore
        // stay free of percent signs. For data type 4 the query ends in WHERE ODBC_DATA_TYPE = 4.
        // A type code is not checked here, so one that the table does not hold simply selects no
        // rows.
        zllCatalogAppend( &sText,
                          "SELECT /*+ INDEX( DEFINITION_SCHEMA.TYPE_INFO, TYPE_INFO_INDEX_ODBC_DATA_TYPE ) */ "
                          ZLL_TYPE_INFO_COLUMNS " WHERE ODBC_DATA_TYPE = %d", (stlInt32)aDataType );
    }

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

/*
 * SQLStatistics, SQLSpecialColumns, SQLPrimaryKeys, SQLForeignKeys
 */

SQLRETURN zllStatistics( zlsStmt       * aStmt,
                         zllCatalogArg   aCatalog,
                         zllCatalogArg   aSchema,
                         zllCatalogArg   aTable,
                         SQLUSMALLINT    aUnique,
                         SQLUSMALLINT    aReserved,
                         stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[3] = { aCatalog, aSchema, aTable };
    zllCatalogText sText;
    SQLRETURN      sReturn;

    // The check is passed as a lambda so that it runs in the middle of the shared sequence, after
    // the lengths. It captures sArgs by reference and therefore sees the settled values.
    sReturn = zllCatalogBegin( aStmt, sArgs, 3, gZllRequiredSchema, ZLL_DETAIL_MD_SCHEMA,
                               &sText, aErrorStack, [&]() -> SQLRETURN {
        // Both options are unsigned, so a single upper bound leaves just 0 and 1, which are
        // SQL_INDEX_UNIQUE and SQL_INDEX_ALL.
        if( aUnique > 1 )
        {
            return zllError( ZLE_ERRCODE_UNIQUENESS_OPTION_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INVALID_UNIQUE, aErrorStack );
        }
        // Accepts SQL_QUICK and SQL_ENSURE. The value has no further effect: the query is the same
        // for both.
        if( aReserved > 1 )
        {
            return zllError( ZLE_ERRCODE_ACCURACY_OPTION_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INVALID_RESERVED, aErrorStack );
        }
        // The table name is needed whether or not SQL_ATTR_METADATA_ID is set, which is why it is
        // tested here and is missing from the mask gZllRequiredSchema.
        if( sArgs[2].mText == NULL )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_TABLE_NAME_NULL, aErrorStack );
        }
        return SQL_SUCCESS;
    } );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The STAT_TYPE branches return ODBC's codes, from 0 for a row about the table itself to 3 for
    // other indexes. The flags are spelled out as TRUE, FALSE and ELSE NULL, so an unknown flag
    // stays null and is not reported as false.
    zllCatalogAppend( &sText,
                      "SELECT CAST( TABLE_CATALOG AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, "
                      "CAST( TABLE_SCHEMA AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, "
                      "CAST( TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, "
                      "CAST( CASE WHEN NON_UNIQUE = TRUE THEN 1 WHEN NON_UNIQUE = FALSE THEN 0 ELSE NULL END "
                      "AS NATIVE_SMALLINT ) AS NON_UNIQUE, "
                      "CAST( INDEX_SCHEMA AS VARCHAR(128 OCTETS) ) AS INDEX_QUALIFIER, "
                      "CAST( INDEX_NAME AS VARCHAR(128 OCTETS) ) AS INDEX_NAME, "
                      "CAST( CASE STAT_TYPE WHEN 'TABLE STAT' THEN 0 WHEN 'INDEX CLUSTERED' THEN 1 "
                      "WHEN 'INDEX HASHED' THEN 2 WHEN 'INDEX OTHER' THEN 3 ELSE NULL END AS NATIVE_SMALLINT ) "
                      "AS TYPE, "
                      "CAST( ORDINAL_POSITION AS NATIVE_SMALLINT ) AS ORDINAL_POSITION, "
                      "CAST( COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, "
                      "CAST( CASE WHEN IS_ASCENDING_ORDER = TRUE THEN 'A' WHEN IS_ASCENDING_ORDER = FALSE THEN 'D' "
                      "ELSE NULL END AS CHAR(1 OCTETS) ) AS ASC_OR_DESC, "
                      "CAST( CARDINALITY AS NATIVE_INTEGER ) AS CARDINALITY, "
                      "CAST( PAGES AS NATIVE_INTEGER ) AS PAGES, "
                      "FILTER_CONDITION "
                      "FROM INFORMATION_SCHEMA.STATISTICS@LOCAL WHERE 1 = 1 " );
    zllCatalogCondition( &sText, " AND TABLE_CATALOG = '", &sArgs[0] );
    zllCatalogCondition( &sText, " AND TABLE_SCHEMA = '", &sArgs[1] );
    // Names are matched exactly in this function, even when they contain wildcard characters, and
    // the table condition is written even if the name is empty.
    zllCatalogConditionAlways( &sText, " AND TABLE_NAME = '", &sArgs[2] );
    // NON_UNIQUE may be null, and a comparison of null with FALSE is not true. The first half of
    // the condition keeps those rows, which would otherwise disappear when only unique indexes are
    // asked for.
    if( aUnique == SQL_INDEX_UNIQUE )
    {
        zllCatalogAppend( &sText, "AND ( NON_UNIQUE IS NULL OR NON_UNIQUE = FALSE ) " );
    }
    zllCatalogAppend( &sText, "ORDER BY NON_UNIQUE, TYPE, INDEX_QUALIFIER, INDEX_NAME, ORDINAL_POSITION" );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

SQLRETURN zllSpecialColumns( zlsStmt       * aStmt,
                             SQLUSMALLINT    aIdentifierType,
                             zllCatalogArg   aCatalog,
                             zllCatalogArg   aSchema,
                             zllCatalogArg   aTable,
                             SQLUSMALLINT    aScope,
                             SQLUSMALLINT    aNullable,
                             stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[3] = { aCatalog, aSchema, aTable };
    zllCatalogText sText;
    SQLRETURN      sReturn;

    sReturn = zllCatalogBegin( aStmt, sArgs, 3, gZllRequiredSchema, ZLL_DETAIL_MD_SCHEMA,
                               &sText, aErrorStack, [&]() -> SQLRETURN {
        // Each option is checked against its own range and has its own error code. The order of
        // the tests decides which one is reported when several are out of range.
        if( ( aIdentifierType != SQL_BEST_ROWID ) && ( aIdentifierType != SQL_ROWVER ) )
        {
            return zllError( ZLE_ERRCODE_COLUMN_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INVALID_IDENTIFIER, aErrorStack );
        }
        if( aScope > SQL_SCOPE_SESSION )
        {
            return zllError( ZLE_ERRCODE_SCOPE_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INVALID_SCOPE, aErrorStack );
        }
        // Only the range of this argument is checked; it does not influence the query.
        if( aNullable > SQL_NULLABLE )
        {
            return zllError( ZLE_ERRCODE_NULLABLE_TYPE_OUT_OF_RANGE, ZLL_DETAIL_INVALID_NULLABLE, aErrorStack );
        }
        if( sArgs[2].mText == NULL )
        {
            return zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_TABLE_NAME_NULL, aErrorStack );
        }
        return SQL_SUCCESS;
    } );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The answer is built around the ROWID pseudo column and not around the table's own columns.
    // One row from the table view is paired with the single type entry named ROWID, which supplies
    // the type code and the buffer size. If no base table matches, there is no row.
    zllCatalogAppend( &sText,
                      "SELECT CAST( 2 AS NATIVE_SMALLINT ) AS SCOPE, "
                      "CAST( 'ROWID' AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, "
                      "CAST( INFO.ODBC_DATA_TYPE AS NATIVE_SMALLINT ) AS DATA_TYPE, "
                      "CAST( INFO.TYPE_NAME AS VARCHAR(128 OCTETS) ) AS TYPE_NAME, "
                      "CAST( NULL AS NATIVE_INTEGER ) AS COLUMN_SIZE, "
                      "CAST( INFO.COLUMN_SIZE AS NATIVE_INTEGER ) AS BUFFER_SIZE, "
                      "CAST( NULL AS NATIVE_SMALLINT ) AS DECIMAL_DIGITS, "
                      "CAST( 2 AS NATIVE_SMALLINT ) AS PSEUDO_COLUMN "
                      "FROM INFORMATION_SCHEMA.TABLES@LOCAL AS TAB, DEFINITION_SCHEMA.TYPE_INFO@LOCAL AS INFO "
                      "WHERE TAB.TABLE_TYPE = 'BASE TABLE' AND INFO.TYPE_NAME = 'ROWID' " );
    zllCatalogCondition( &sText, " AND TAB.TABLE_CATALOG = '", &sArgs[0] );
    zllCatalogCondition( &sText, " AND TAB.TABLE_SCHEMA = '", &sArgs[1] );
    // Qualified with TAB because the query reads two views, and only this one holds the table's
    // name.
    zllCatalogConditionAlways( &sText, " AND TAB.TABLE_NAME = '", &sArgs[2] );
    if( ( aIdentifierType == SQL_ROWVER ) || ( aScope == SQL_SCOPE_SESSION ) )
    {
        // A false condition returns no rows but keeps the result columns, so the application gets
        // a normal empty result set and not an error.
        zllCatalogAppend( &sText, " AND 1 = 0 " );
    }
    zllCatalogAppend( &sText, "ORDER BY SCOPE " );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

SQLRETURN zllPrimaryKeys( zlsStmt       * aStmt,
                          zllCatalogArg   aCatalog,
                          zllCatalogArg   aSchema,
                          zllCatalogArg   aTable,
                          stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[3] = { aCatalog, aSchema, aTable };
    zllCatalogText sText;
    SQLRETURN      sReturn;

    sReturn = zllCatalogBegin( aStmt, sArgs, 3, gZllRequiredSchema, ZLL_DETAIL_MD_SCHEMA,
                               &sText, aErrorStack, [&]() -> SQLRETURN {
        // Null is refused, while an empty name passes and is compared as it stands by the
        // condition below.
        return ( sArgs[2].mText == NULL ) ?
            zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_TABLE_NAME_NULL, aErrorStack ) : SQL_SUCCESS;
    } );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The key columns come from one view and the kind of constraint from the other. They are
    // joined on catalog, schema and name together, because a constraint name alone may occur in
    // more than one schema and would then pair unrelated rows.
    zllCatalogAppend( &sText,
                      "SELECT CAST( K.TABLE_CATALOG AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, "
                      "CAST( K.TABLE_SCHEMA AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, "
                      "CAST( K.TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, "
                      "CAST( K.COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, "
                      "CAST( K.ORDINAL_POSITION AS NATIVE_SMALLINT ) AS KEY_SEQ, "
                      "CAST( K.CONSTRAINT_NAME AS VARCHAR(128 OCTETS) ) AS PK_NAME "
                      "FROM INFORMATION_SCHEMA.KEY_COLUMN_USAGE@LOCAL AS K, "
                      "INFORMATION_SCHEMA.TABLE_CONSTRAINTS@LOCAL AS P "
                      "WHERE K.CONSTRAINT_CATALOG = P.CONSTRAINT_CATALOG "
                      "AND K.CONSTRAINT_SCHEMA = P.CONSTRAINT_SCHEMA "
                      "AND K.CONSTRAINT_NAME = P.CONSTRAINT_NAME "
                      "AND P.CONSTRAINT_TYPE = 'PRIMARY KEY' " );
    zllCatalogCondition( &sText, " AND K.TABLE_CATALOG = '", &sArgs[0] );
    zllCatalogCondition( &sText, " AND K.TABLE_SCHEMA = '", &sArgs[1] );
    zllCatalogConditionAlways( &sText, " AND K.TABLE_NAME = '", &sArgs[2] );
    // KEY_SEQ is last so that the columns of a compound key arrive in key order.
    zllCatalogAppend( &sText, "ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, KEY_SEQ" );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

// Maps a rule's text to ODBC's number and names the result after the source column. The argument
// must be a string literal, as it is pasted in twice. The text ends with a comma and a blank, so
// uses can be placed side by side but another column must follow. A rule outside the four becomes
// null.
#define ZLL_RULE( aColumn ) \
    "CAST( CASE " aColumn " WHEN 'CASCADE' THEN 0 WHEN 'SET NULL' THEN 2 WHEN 'NO ACTION' THEN 3 " \
    "WHEN 'SET DEFAULT' THEN 4 ELSE NULL END AS NATIVE_SMALLINT ) AS " aColumn ", "

SQLRETURN zllForeignKeys( zlsStmt       * aStmt,
                          zllCatalogArg   aPkCatalog,
                          zllCatalogArg   aPkSchema,
                          zllCatalogArg   aPkTable,
                          zllCatalogArg   aFkCatalog,
                          zllCatalogArg   aFkSchema,
                          zllCatalogArg   aFkTable,
                          stlErrorStack * aErrorStack )
{
    // The PK triple fills indexes 0 to 2 and the FK triple 3 to 5. The mask, the null check and
    // the conditions all rely on this order.
    zllCatalogArg  sArgs[6] = { aPkCatalog, aPkSchema, aPkTable, aFkCatalog, aFkSchema, aFkTable };
    zllCatalogText sText;
    SQLRETURN      sReturn;

    sReturn = zllCatalogBegin( aStmt, sArgs, 6, gZllRequiredForeignKeys, ZLL_DETAIL_MD_FOREIGN_KEYS,
                               &sText, aErrorStack,
                                  [&]() -> SQLRETURN {
        // One of the two tables is enough in the ordinary mode. Under SQL_ATTR_METADATA_ID this
        // check still runs first, and the mask then demands both tables and both schemas.
        return ( ( sArgs[2].mText == NULL ) && ( sArgs[5].mText == NULL ) ) ?
            zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_FK_TABLES_NULL, aErrorStack ) : SQL_SUCCESS;
    } );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The view already holds both sides of the key, so no join is needed. DEFERRABILITY tests
    // IS_DEFERRABLE first: 7 means not deferrable, 5 initially deferred and 6 initially immediate.
    // The opening condition limits the result to keys that refer to a primary key, and it also
    // gives the later AND conditions something to follow.
    zllCatalogAppend( &sText,
                      "SELECT CAST( UNIQUE_CONSTRAINT_CATALOG AS VARCHAR(128 OCTETS) ) AS PKTABLE_CAT, "
                      "CAST( UNIQUE_CONSTRAINT_SCHEMA AS VARCHAR(128 OCTETS) ) AS PKTABLE_SCHEM, "
                      "CAST( UNIQUE_CONSTRAINT_TABLE_NAME AS VARCHAR(128 OCTETS) ) AS PKTABLE_NAME, "
                      "CAST( UNIQUE_CONSTRAINT_COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS PKCOLUMN_NAME, "
                      "CAST( CONSTRAINT_CATALOG AS VARCHAR(128 OCTETS) ) AS FKTABLE_CAT, "
                      "CAST( CONSTRAINT_SCHEMA AS VARCHAR(128 OCTETS) ) AS FKTABLE_SCHEM, "
                      "CAST( CONSTRAINT_TABLE_NAME AS VARCHAR(128 OCTETS) ) AS FKTABLE_NAME, "
                      "CAST( CONSTRAINT_COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS FKCOLUMN_NAME, "
                      "CAST( ORDINAL_POSITION AS NATIVE_SMALLINT ) AS KEY_SEQ, "
                      ZLL_RULE( "UPDATE_RULE" ) ZLL_RULE( "DELETE_RULE" )
                      "CAST( CONSTRAINT_NAME AS VARCHAR(128 OCTETS) ) AS FK_NAME, "
                      "CAST( UNIQUE_CONSTRAINT_NAME AS VARCHAR(128 OCTETS) ) AS PK_NAME, "
                      "CAST( CASE WHEN IS_DEFERRABLE = FALSE THEN 7 WHEN INITIALLY_DEFERRED = TRUE THEN 5 ELSE 6 END "
                      "AS SMALLINT ) AS DEFERRABILITY "
                      "FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS@LOCAL WHERE IS_PRIMARY_KEY = TRUE " );
    // All six are optional and exact. With only the PK table given the query finds the keys that
    // refer to it, with only the FK table it finds the keys that table holds, and with both it
    // finds the keys between the two.
    zllCatalogCondition( &sText, " AND UNIQUE_CONSTRAINT_CATALOG = '", &sArgs[0] );
    zllCatalogCondition( &sText, " AND UNIQUE_CONSTRAINT_SCHEMA = '", &sArgs[1] );
    zllCatalogCondition( &sText, " AND UNIQUE_CONSTRAINT_TABLE_NAME = '", &sArgs[2] );
    zllCatalogCondition( &sText, " AND CONSTRAINT_CATALOG = '", &sArgs[3] );
    zllCatalogCondition( &sText, " AND CONSTRAINT_SCHEMA = '", &sArgs[4] );
    zllCatalogCondition( &sText, " AND CONSTRAINT_TABLE_NAME = '", &sArgs[5] );
    // The result is sorted by the side that can vary: by the referring tables when a PK table was
    // given, and otherwise by the tables referred to. If both were given, the first form is used.
    zllCatalogAppend( &sText, ( sArgs[2].mText != NULL ) ?
                      "ORDER BY FKTABLE_CAT, FKTABLE_SCHEM, FKTABLE_NAME, KEY_SEQ" :
                      "ORDER BY PKTABLE_CAT, PKTABLE_SCHEM, PKTABLE_NAME, KEY_SEQ" );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

/*
 * SQLTablePrivileges, SQLColumnPrivileges, SQLProcedures
 */

#define ZLL_PRIVILEGE_HEAD \
    "SELECT CAST( TABLE_CATALOG AS VARCHAR(128 OCTETS) ) AS TABLE_CAT, " \
    "CAST( TABLE_SCHEMA AS VARCHAR(128 OCTETS) ) AS TABLE_SCHEM, " \
    "CAST( TABLE_NAME AS VARCHAR(128 OCTETS) ) AS TABLE_NAME, "
// Kept apart from the head so that zllColumnPrivileges can place COLUMN_NAME between the two. A
// grant flag that is neither true nor false gives an empty string and not null.
#define ZLL_PRIVILEGE_TAIL \
    "CAST( GRANTOR AS VARCHAR(128 OCTETS) ) AS GRANTOR, " \
    "CAST( GRANTEE AS VARCHAR(128 OCTETS) ) AS GRANTEE, " \
    "CAST( PRIVILEGE_TYPE AS VARCHAR(128 OCTETS) ) AS PRIVILEGE, " \
    "CAST( CASE WHEN IS_GRANTABLE = TRUE THEN 'YES' WHEN IS_GRANTABLE = FALSE THEN 'NO' ELSE '' END " \
    "AS VARCHAR(3 OCTETS) ) AS IS_GRANTABLE "

SQLRETURN zllTablePrivileges( zlsStmt       * aStmt,
                              zllCatalogArg   aCatalog,
                              zllCatalogArg   aSchema,
                              zllCatalogArg   aTable,
                              stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[3] = { aCatalog, aSchema, aTable };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    // No table name is needed in the ordinary mode: with all names null, the query has no
    // conditions and covers the whole privilege view.
    sReturn = zllCatalogBegin( aStmt, sArgs, 3, gZllRequiredSchemaObject, ZLL_DETAIL_MD_SCHEMA_TABLE,
                               &sText, aErrorStack,
                                  zllCatalogNoValueCheck );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    zllCatalogAppend( &sText, ZLL_PRIVILEGE_HEAD ZLL_PRIVILEGE_TAIL
                      "FROM INFORMATION_SCHEMA.TABLE_PRIVILEGES@LOCAL WHERE 1 = 1 " );
    zllCatalogCondition( &sText, " AND TABLE_CATALOG = '", &sArgs[0] );
    // Schema and table are patterns here, whereas zllColumnPrivileges matches the same two
    // arguments exactly.
    zllCatalogPattern( &sText, "TABLE_SCHEMA", &sArgs[1], sMetadataId );
    zllCatalogPattern( &sText, "TABLE_NAME", &sArgs[2], sMetadataId );
    zllCatalogAppend( &sText, "ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, PRIVILEGE, GRANTEE " );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

SQLRETURN zllColumnPrivileges( zlsStmt       * aStmt,
                               zllCatalogArg   aCatalog,
                               zllCatalogArg   aSchema,
                               zllCatalogArg   aTable,
                               zllCatalogArg   aColumn,
                               stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[4] = { aCatalog, aSchema, aTable, aColumn };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    sReturn = zllCatalogBegin( aStmt, sArgs, 4, gZllRequiredSchemaColumn, ZLL_DETAIL_MD_COLUMN_PRIVILEGES,
                               &sText, aErrorStack,
                                  [&]() -> SQLRETURN {
        // Privileges of columns are asked for one table at a time, so a null table name is refused
        // in both modes, before the mask is looked at.
        return ( sArgs[2].mText == NULL ) ?
            zllError( ZLE_ERRCODE_INVALID_USE_OF_NULL_POINTER, ZLL_DETAIL_TABLE_NAME_NULL, aErrorStack ) : SQL_SUCCESS;
    } );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    zllCatalogAppend( &sText, ZLL_PRIVILEGE_HEAD "CAST( COLUMN_NAME AS VARCHAR(128 OCTETS) ) AS COLUMN_NAME, "
                      ZLL_PRIVILEGE_TAIL "FROM INFORMATION_SCHEMA.COLUMN_PRIVILEGES@LOCAL WHERE 1 = 1 " );
    zllCatalogCondition( &sText, " AND TABLE_CATALOG = '", &sArgs[0] );
    zllCatalogCondition( &sText, " AND TABLE_SCHEMA = '", &sArgs[1] );
    // Only the column below is a pattern in this function. The table is matched exactly and its
    // condition is always present, so an empty name cannot turn the query into one over all
    // tables.
    zllCatalogConditionAlways( &sText, " AND TABLE_NAME = '", &sArgs[2] );
    zllCatalogPattern( &sText, "COLUMN_NAME", &sArgs[3], sMetadataId );
    zllCatalogAppend( &sText, "ORDER BY TABLE_CAT, TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, PRIVILEGE " );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

SQLRETURN zllProcedures( zlsStmt       * aStmt,
                         zllCatalogArg   aCatalog,
                         zllCatalogArg   aSchema,
                         zllCatalogArg   aProc,
                         stlErrorStack * aErrorStack )
{
    zllCatalogArg  sArgs[3] = { aCatalog, aSchema, aProc };
    zllCatalogText sText;
    stlBool        sMetadataId = ( aStmt->mMetadataId == SQL_TRUE ) ? STL_TRUE : STL_FALSE;
    SQLRETURN      sReturn;

    // Uses the table functions' mask, with a detail text of its own that speaks of ProcName.
    sReturn = zllCatalogBegin( aStmt, sArgs, 3, gZllRequiredSchemaObject, ZLL_DETAIL_MD_PROCEDURES, &sText, aErrorStack,
                                  zllCatalogNoValueCheck );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The three counts and REMARKS are typed nulls that keep their places in the result.
    // ROUTINE_TYPE becomes 1 for a procedure, 2 for a function and 0 for anything else.
    zllCatalogAppend( &sText,
                      "SELECT CAST( SPECIFIC_CATALOG AS VARCHAR(128 OCTETS) ) AS PROCEDURE_CAT, "
                      "CAST( SPECIFIC_SCHEMA AS VARCHAR(128 OCTETS) ) AS PROCEDURE_SCHEM, "
                      "CAST( SPECIFIC_NAME AS VARCHAR(128 OCTETS) ) AS PROCEDURE_NAME, "
                      "CAST( NULL AS NATIVE_INTEGER ) AS NUM_INPUT_PARAMS, "
                      "CAST( NULL AS NATIVE_INTEGER ) AS NUM_OUTPUT_PARAMS, "
                      "CAST( NULL AS NATIVE_INTEGER ) AS NUM_RESULT_SETS, "
                      "CAST( NULL AS VARCHAR(1024 OCTETS) ) AS REMARKS, "
                      "CAST( CASE ROUTINE_TYPE WHEN 'PROCEDURE' THEN 1 WHEN 'FUNCTION' THEN 2 ELSE 0 END "
                      "AS NATIVE_SMALLINT ) AS PROCEDURE_TYPE "
                      "FROM INFORMATION_SCHEMA.ROUTINES@LOCAL WHERE 1 = 1 " );
    zllCatalogCondition( &sText, " AND SPECIFIC_CATALOG = '", &sArgs[0] );
    zllCatalogPattern( &sText, "SPECIFIC_SCHEMA", &sArgs[1], sMetadataId );
    zllCatalogPattern( &sText, "SPECIFIC_NAME", &sArgs[2], sMetadataId );
    zllCatalogAppend( &sText, "ORDER BY PROCEDURE_CAT, PROCEDURE_SCHEM, PROCEDURE_NAME" );

    return zllCatalogRun( aStmt, &sText, aErrorStack );
}

/*
 * Entry points
 */

static inline zllCatalogArg zllArg( SQLCHAR * aText, SQLSMALLINT aLength )
{
    // Only wraps the caller's pointer; nothing is copied or checked. The length is signed on both
    // sides, so SQL_NTS survives the widening and zllCatalogTakeLength can still recognise it.
    zllCatalogArg sArg = { (const stlChar *)aText, (stlInt64)aLength };
    return sArg;
}

/* Wide arguments in the client character set, in argument order, before the lock. */
static SQLRETURN zllNarrowArgs( zlsStmt                                * aStmt,
                                std::initializer_list< SQLWCHAR * >      aTexts,
                                std::initializer_list< SQLSMALLINT >     aLengths,
                                zllCatalogArg                          * aArgs,
                                stlErrorStack                          * aErrorStack )
{
    // The two lists are walked in step, so they must have the same number of entries, and aArgs
    // must have room for that many.
    const SQLSMALLINT * sLength = aLengths.begin();
    stlChar           * sText = NULL;
    stlInt64            sNarrowLength = 0;
    stlInt32            i = 0;

    for( SQLWCHAR * sWide : aTexts )
    {
        // Checked here because the converter needs a usable length. The worker checks lengths
        // again, but by then they are those of the narrowed text, and the caller's original value
        // could no longer be judged.
        if( ( *sLength < 0 ) && ( *sLength != SQL_NTS ) )
        {
            return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_NEGATIVE_LENGTH, aErrorStack );
        }
        if( zllNarrowText( aStmt, sWide, *sLength, &sText, &sNarrowLength, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }
        aArgs[i].mText = sText;
        // The length stored is that of the narrowed text, which can differ from the number of wide
        // characters. A null wide pointer is given length 0 without relying on what the conversion
        // reported.
        aArgs[i].mLength = ( sWide == NULL ) ? 0 : sNarrowLength;
        sLength++;
        i++;
    }

    return SQL_SUCCESS;
}

/* The wide frame: narrow the arguments, then run the zll function under the API lock. */
template< stlInt32 tCount, typename tBody >
static SQLRETURN zllCatalogWide( SQLHSTMT                               aHandle,
                                 std::initializer_list< SQLWCHAR * >    aTexts,
                                 std::initializer_list< SQLSMALLINT >   aLengths,
                                 tBody                               && aBody )
{
    // Narrowing and the body both run inside the callback given to zllLockedCall, as the
    // conversion needs the statement that the handle stands for.
    return zllLockedCall< zlsStmt >( aHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) -> SQLRETURN {
        // Sized by the template argument, which the compiler does not compare with the two lists.
        // Each caller must keep the three counts equal.
        zllCatalogArg sArgs[tCount];

        if( zllNarrowArgs( aStmt, aTexts, aLengths, sArgs, aErrorStack ) != SQL_SUCCESS )
        {
            // The worker is not reached on this path, and neither is zllCatalogCheckStates, which
            // would have cleared the statement's old diagnostics, so that is done here. The result
            // is ignored because the call is already returning an error.
            STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
            return SQL_ERROR;
        }

        return aBody( aStmt, sArgs, aErrorStack );
    } );
}

/*
 * The ANSI and wide entry points of a catalog function whose arguments are
 * three or four names, each with its length.
 */
#define ZLL_CATALOG_ENTRIES_3( aEntry, aWorker )                                                             \
    SQLRETURN SQL_API aEntry( SQLHSTMT aHandle, SQLCHAR * aName1, SQLSMALLINT aLength1,                        \
                              SQLCHAR * aName2, SQLSMALLINT aLength2, SQLCHAR * aName3, SQLSMALLINT aLength3 ) \
    {                                                                                                          \
        return zllLockedCall< zlsStmt >( aHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {        \
            return aWorker( aStmt, zllArg( aName1, aLength1 ), zllArg( aName2, aLength2 ),                     \
                            zllArg( aName3, aLength3 ), aErrorStack );                                         \
        } );                                                                                                   \
    }                                                                                                          \
    SQLRETURN SQL_API aEntry##W( SQLHSTMT aHandle, SQLWCHAR * aName1, SQLSMALLINT aLength1,                    \
                                 SQLWCHAR * aName2, SQLSMALLINT aLength2,                                      \
                                 SQLWCHAR * aName3, SQLSMALLINT aLength3 )                                     \
    {                                                                                                          \
        return zllCatalogWide< 3 >( aHandle, { aName1, aName2, aName3 }, { aLength1, aLength2, aLength3 },     \
                                    []( zlsStmt * aStmt, zllCatalogArg * aArgs, stlErrorStack * aErrorStack ) { \
            return aWorker( aStmt, aArgs[0], aArgs[1], aArgs[2], aErrorStack );                                \
        } );                                                                                                   \
    }

// Defines two functions for each use, for example SQLTables and SQLTablesW for zllTables, which
// differ only in how the names reach the worker. The narrow one captures its parameters by
// reference; the wide one captures nothing, because the converted names arrive in aArgs. The names
// are passed in the order of the ODBC call, so the worker must take them in that order.
#define ZLL_CATALOG_ENTRIES_4( aEntry, aWorker )                                                               \
    SQLRETURN SQL_API aEntry( SQLHSTMT aHandle, SQLCHAR * aName1, SQLSMALLINT aLength1,                        \
                              SQLCHAR * aName2, SQLSMALLINT aLength2, SQLCHAR * aName3, SQLSMALLINT aLength3,  \
                              SQLCHAR * aName4, SQLSMALLINT aLength4 )                                         \
    {                                                                                                          \
        return zllLockedCall< zlsStmt >( aHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {        \
            return aWorker( aStmt, zllArg( aName1, aLength1 ), zllArg( aName2, aLength2 ),                     \
                            zllArg( aName3, aLength3 ), zllArg( aName4, aLength4 ), aErrorStack );             \
        } );                                                                                                   \
    }                                                                                                          \
    SQLRETURN SQL_API aEntry##W( SQLHSTMT aHandle, SQLWCHAR * aName1, SQLSMALLINT aLength1,                    \
                                 SQLWCHAR * aName2, SQLSMALLINT aLength2,                                      \
                                 SQLWCHAR * aName3, SQLSMALLINT aLength3,                                      \
                                 SQLWCHAR * aName4, SQLSMALLINT aLength4 )                                     \
    {                                                                                                          \
        return zllCatalogWide< 4 >( aHandle, { aName1, aName2, aName3, aName4 },                               \
                                    { aLength1, aLength2, aLength3, aLength4 },                                \
                                    []( zlsStmt * aStmt, zllCatalogArg * aArgs, stlErrorStack * aErrorStack ) { \
            return aWorker( aStmt, aArgs[0], aArgs[1], aArgs[2], aArgs[3], aErrorStack );                      \
        } );                                                                                                   \
    }

extern "C" {

// These definitions stand inside extern "C" so that they are exported under the plain names
// applications and the driver manager look up. A worker belongs in the list only if names are all
// it takes; the functions with further options are written out below.
ZLL_CATALOG_ENTRIES_3( SQLPrimaryKeys, zllPrimaryKeys )
ZLL_CATALOG_ENTRIES_3( SQLTablePrivileges, zllTablePrivileges )
ZLL_CATALOG_ENTRIES_3( SQLProcedures, zllProcedures )
ZLL_CATALOG_ENTRIES_4( SQLTables, zllTables )
ZLL_CATALOG_ENTRIES_4( SQLColumns, zllColumns )
ZLL_CATALOG_ENTRIES_4( SQLColumnPrivileges, zllColumnPrivileges )
ZLL_CATALOG_ENTRIES_4( SQLProcedureColumns, zllProcedureColumns )

SQLRETURN SQL_API SQLGetTypeInfo( SQLHSTMT StatementHandle, SQLSMALLINT DataType )
{
    return zllSerializedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllGetTypeInfo( aStmt, DataType, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetTypeInfoW( SQLHSTMT StatementHandle, SQLSMALLINT DataType )
{
    // There is no text argument to convert, so the wide form can hand the call on unchanged.
    return SQLGetTypeInfo( StatementHandle, DataType );
}

// Written out because of the two options after the names, which the entry macros have no place
// for. The options are passed on unchecked; zllStatistics validates them.
SQLRETURN SQL_API SQLStatistics( SQLHSTMT       StatementHandle,
                                 SQLCHAR      * CatalogName,
                                 SQLSMALLINT    NameLength1,
                                 SQLCHAR      * SchemaName,
                                 SQLSMALLINT    NameLength2,
                                 SQLCHAR      * TableName,
                                 SQLSMALLINT    NameLength3,
                                 SQLUSMALLINT   Unique,
                                 SQLUSMALLINT   Reserved )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllStatistics( aStmt, zllArg( CatalogName, NameLength1 ), zllArg( SchemaName, NameLength2 ),
                              zllArg( TableName, NameLength3 ), Unique, Reserved, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLStatisticsW( SQLHSTMT       StatementHandle,
                                  SQLWCHAR     * CatalogName,
                                  SQLSMALLINT    NameLength1,
                                  SQLWCHAR     * SchemaName,
                                  SQLSMALLINT    NameLength2,
                                  SQLWCHAR     * TableName,
                                  SQLSMALLINT    NameLength3,
                                  SQLUSMALLINT   Unique,
                                  SQLUSMALLINT   Reserved )
{
    // The options are not text, so they bypass the narrowing and reach the worker through the
    // lambda's capture, while the names come from aArgs.
    return zllCatalogWide< 3 >( StatementHandle, { CatalogName, SchemaName, TableName },
                                { NameLength1, NameLength2, NameLength3 },
                                [&]( zlsStmt * aStmt, zllCatalogArg * aArgs, stlErrorStack * aErrorStack ) {
        return zllStatistics( aStmt, aArgs[0], aArgs[1], aArgs[2], Unique, Reserved, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSpecialColumns( SQLHSTMT       StatementHandle,
                                     SQLUSMALLINT   IdentifierType,
                                     SQLCHAR      * CatalogName,
                                     SQLSMALLINT    NameLength1,
                                     SQLCHAR      * SchemaName,
                                     SQLSMALLINT    NameLength2,
                                     SQLCHAR      * TableName,
                                     SQLSMALLINT    NameLength3,
                                     SQLUSMALLINT   Scope,
                                     SQLUSMALLINT   Nullable )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // The identifier type comes ahead of the names and the two other options after them. All
        // three are integer types, so the compiler would not object if they were exchanged.
        return zllSpecialColumns( aStmt, IdentifierType, zllArg( CatalogName, NameLength1 ),
                                  zllArg( SchemaName, NameLength2 ), zllArg( TableName, NameLength3 ), Scope,
                                  Nullable, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSpecialColumnsW( SQLHSTMT       StatementHandle,
                                      SQLUSMALLINT   IdentifierType,
                                      SQLWCHAR     * CatalogName,
                                      SQLSMALLINT    NameLength1,
                                      SQLWCHAR     * SchemaName,
                                      SQLSMALLINT    NameLength2,
                                      SQLWCHAR     * TableName,
                                      SQLSMALLINT    NameLength3,
                                      SQLUSMALLINT   Scope,
                                      SQLUSMALLINT   Nullable )
{
    return zllCatalogWide< 3 >( StatementHandle, { CatalogName, SchemaName, TableName },
                                { NameLength1, NameLength2, NameLength3 },
                                [&]( zlsStmt * aStmt, zllCatalogArg * aArgs, stlErrorStack * aErrorStack ) {
        // Here too the options are captured, and only the three names pass through the conversion.
        return zllSpecialColumns( aStmt, IdentifierType, aArgs[0], aArgs[1], aArgs[2], Scope, Nullable, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLForeignKeys( SQLHSTMT      StatementHandle,
                                  SQLCHAR     * PKCatalogName,
                                  SQLSMALLINT   NameLength1,
                                  SQLCHAR     * PKSchemaName,
                                  SQLSMALLINT   NameLength2,
                                  SQLCHAR     * PKTableName,
                                  SQLSMALLINT   NameLength3,
                                  SQLCHAR     * FKCatalogName,
                                  SQLSMALLINT   NameLength4,
                                  SQLCHAR     * FKSchemaName,
                                  SQLSMALLINT   NameLength5,
                                  SQLCHAR     * FKTableName,
                                  SQLSMALLINT   NameLength6 )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // Six names of the same type follow each other, so the compiler cannot notice a swap. The
        // PK group must come first, because zllForeignKeys decides by position which side a name
        // belongs to.
        return zllForeignKeys( aStmt, zllArg( PKCatalogName, NameLength1 ), zllArg( PKSchemaName, NameLength2 ),
                               zllArg( PKTableName, NameLength3 ), zllArg( FKCatalogName, NameLength4 ),
                               zllArg( FKSchemaName, NameLength5 ), zllArg( FKTableName, NameLength6 ),
                               aErrorStack );
    } );
}

SQLRETURN SQL_API SQLForeignKeysW( SQLHSTMT      StatementHandle,
                                   SQLWCHAR    * PKCatalogName,
                                   SQLSMALLINT   NameLength1,
                                   SQLWCHAR    * PKSchemaName,
                                   SQLSMALLINT   NameLength2,
                                   SQLWCHAR    * PKTableName,
                                   SQLSMALLINT   NameLength3,
                                   SQLWCHAR    * FKCatalogName,
                                   SQLSMALLINT   NameLength4,
                                   SQLWCHAR    * FKSchemaName,
                                   SQLSMALLINT   NameLength5,
                                   SQLWCHAR    * FKTableName,
                                   SQLSMALLINT   NameLength6 )
{
    // The names and the lengths are separate lists matched by position, so each length must stand
    // at the same place as its name. The count of 6 sizes the array that receives the narrowed
    // names.
    return zllCatalogWide< 6 >( StatementHandle,
                                { PKCatalogName, PKSchemaName, PKTableName, FKCatalogName, FKSchemaName, FKTableName },
                                { NameLength1, NameLength2, NameLength3, NameLength4, NameLength5, NameLength6 },
                                []( zlsStmt * aStmt, zllCatalogArg * aArgs, stlErrorStack * aErrorStack ) {
        return zllForeignKeys( aStmt, aArgs[0], aArgs[1], aArgs[2], aArgs[3], aArgs[4], aArgs[5], aErrorStack );
    } );
}

} /* extern "C" */
