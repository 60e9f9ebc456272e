/*
 * zllResult.cpp: SQLNumResultCols, SQLDescribeCol, SQLColAttribute and
 * SQLColAttributes with their wide forms: the result columns of a prepared
 * or executed statement, described on first use by one round trip.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtCall.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zli.h>
#include <zlv.h>

// Answers questions about result columns from the statement's mIrd descriptor. Each exported
// function enters through zllLockedCall and ends in a static worker; the narrow workers clear
// diagnostics, check the session and the statement state, and then judge the arguments before
// reading a field. The wide workers call the narrow ones with a local buffer and a private error
// stack, and widen the text into the application's buffer afterwards. The SQLColAttributes pair
// translates its identifiers first and then shares the SQLColAttribute workers.
#define ZLL_DETAIL_COLUMN_BELOW_ONE \
    "The value specified for the argument ColumnNumber was less than 1."
#define ZLL_DETAIL_COLUMN_TOO_BIG \
    "The value specified for the argument ColumnNumber was greater than the number of columns in the result set."
#define ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE \
    "The value specified for the argument BufferLength was less than 0."
#define ZLL_DETAIL_COLUMN_NAME_TRUNCATED \
    "The buffer *ColumnName was not large enough to return the entire column name, so the column name was truncated. The length of the untruncated column name is returned in *NameLengthPtr."
#define ZLL_DETAIL_FIELD_NOT_DEFINED \
    "The value specified for the argument FieldIdentifier was not one of the defined values and was not an implementation-defined value."
#define ZLL_DETAIL_CHARACTER_ATTRIBUTE_LENGTH \
    "*CharacterAttributePtr is a character string, and BufferLength was less than 0."
#define ZLL_DETAIL_CHARACTER_ATTRIBUTE_TRUNCATED \
    "The buffer *CharacterAttributePtr was not large enough to return the entire string value, so the string value was truncated. The length of the untruncated string value is returned in *StringLengthPtr"

// Size in bytes of the local buffers in which the wide workers receive narrow text: 128 bytes and
// the terminator.
#define ZLL_NAME_BUFFER_SIZE  129

/* How SQLColAttribute returns a field. */
#define ZLL_FIELD_NONE   0
// The three numeric classes stand for the type of the local that receives the field: SQLSMALLINT,
// SQLLEN and SQLINTEGER. Text has no such local and is written straight to the buffer the caller
// passed.
#define ZLL_FIELD_INT16  1
#define ZLL_FIELD_INT64  2
#define ZLL_FIELD_INT32  3
#define ZLL_FIELD_TEXT   4

// Sorts a field identifier by how its value is stored. zllColAttribute picks the type to read with
// from the answer, and zllColAttributeW uses it to tell text, which needs widening, from the rest.
// A field added here must go in the class that matches the width the descriptor writes for it. An
// identifier that is not listed becomes ZLL_FIELD_NONE and is refused by zllColAttribute.
static stlInt32 zllColAttributeClass( SQLUSMALLINT aField )
{
    switch( aField )
    {
        case SQL_DESC_CONCISE_TYPE:
        case SQL_DESC_UNSIGNED:
        case SQL_DESC_FIXED_PREC_SCALE:
        case SQL_DESC_UPDATABLE:
        case SQL_DESC_SEARCHABLE:
        case SQL_DESC_COUNT:
        case SQL_DESC_TYPE:
        case SQL_DESC_PRECISION:
        case SQL_DESC_SCALE:
        case SQL_DESC_NULLABLE:
        case SQL_DESC_UNNAMED:
            return ZLL_FIELD_INT16;
        case SQL_DESC_DISPLAY_SIZE:
        case SQL_DESC_LENGTH:
        case SQL_DESC_OCTET_LENGTH:
            return ZLL_FIELD_INT64;
        case SQL_DESC_AUTO_UNIQUE_VALUE:
        case SQL_DESC_CASE_SENSITIVE:
        case SQL_DESC_NUM_PREC_RADIX:
            return ZLL_FIELD_INT32;
        case SQL_DESC_TYPE_NAME:
        case SQL_DESC_TABLE_NAME:
        case SQL_DESC_SCHEMA_NAME:
        case SQL_DESC_CATALOG_NAME:
        case SQL_DESC_LABEL:
        case SQL_DESC_BASE_COLUMN_NAME:
        case SQL_DESC_BASE_TABLE_NAME:
        case SQL_DESC_LITERAL_PREFIX:
        case SQL_DESC_LITERAL_SUFFIX:
        case SQL_DESC_LOCAL_TYPE_NAME:
        case SQL_DESC_NAME:
            return ZLL_FIELD_TEXT;
        default:
            break;
    }

    return ZLL_FIELD_NONE;
}

/*
 * A numeric field read into a local of the field's own type (T), then
 * widened to the application's SQLLEN.
 */
template <typename T>
static stlStatus zllReadNumericField( zlsStmt       * aStmt,
                                      SQLUSMALLINT    aColumnNumber,
                                      SQLUSMALLINT    aFieldIdentifier,
                                      SQLLEN        * aNumericAttribute,
                                      stlErrorStack * aErrorStack )
{
    // T has to match the width zldDescGetField writes for this field: the call passes a buffer
    // length of 0, so the length does not tell it how large the local is. Reading straight into
    // the application's SQLLEN could leave its upper bytes unset for a narrower field.
    T sValue = 0;

    STL_TRY( zldDescGetField( &aStmt->mIrd, aColumnNumber, aFieldIdentifier, &sValue, 0, NULL,
                              aErrorStack ) == STL_SUCCESS );
    // The field is read even if the application passed no place for it, so a failing read is still
    // reported.
    if( aNumericAttribute != NULL )
    {
        *aNumericAttribute = sValue;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Diagnostics cleared and the session checked, as every entry point here begins. */
static SQLRETURN zllBeginStmtCall( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    // Old records go first, so that whatever is recorded later belongs to this call. A failure to
    // clear does not stop the call.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );

    if( zlcCheckSession( aStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    return SQL_SUCCESS;
}

// The count is taken from the descriptor after the state check has passed. A null aColumnCount is
// accepted: the checks still run and the call succeeds without storing anything.
static SQLRETURN zllNumResultCols( zlsStmt * aStmt, SQLSMALLINT * aColumnCount, stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = zllBeginStmtCall( aStmt, aErrorStack );

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The state check decides the return code, and anything but SQL_SUCCESS goes back to the
    // application unchanged.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_NUM_RESULT_COLS, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( aColumnCount != NULL )
    {
        *aColumnCount = aStmt->mIrd.mCount;
    }

    return SQL_SUCCESS;
}

// Describes one column for both the narrow and the wide entry point. Arguments are judged after
// the session and state checks, so a call in the wrong state is reported as such even if its
// column number is bad too. Truncation of the name is a warning; the call still counts as
// successful.
static SQLRETURN zllDescribeCol( zlsStmt       * aStmt,
                                 SQLUSMALLINT    aColumnNumber,
                                 SQLCHAR       * aColumnName,
                                 SQLSMALLINT     aBufferLength,
                                 SQLSMALLINT   * aNameLength,
                                 SQLSMALLINT   * aDataType,
                                 SQLULEN       * aColumnSize,
                                 SQLSMALLINT   * aDecimalDigits,
                                 SQLSMALLINT   * aNullable,
                                 stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn = zllBeginStmtCall( aStmt, aErrorStack );
    stlBool   sTruncated = STL_FALSE;

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // This must stay ahead of the column number check, which relies on mIrd.mCount for a statement
    // in a usable state.
    sReturn = zllCheckStmtState( aStmt, ZLL_FUNC_DESCRIBE_COL, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Columns are numbered from 1. With three columns, 1 to 3 pass, 0 is refused here and 4 by the
    // next check, both with the same error code but a different detail text.
    if( aColumnNumber == 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_COLUMN_BELOW_ONE, aErrorStack );
    }
    if( aColumnNumber > aStmt->mIrd.mCount )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_COLUMN_TOO_BIG, aErrorStack );
    }
    // A length of 0 passes; only negative lengths are refused.
    if( aBufferLength < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_BUFFER_LENGTH_NEGATIVE,
                         aErrorStack );
    }

    // Truncation comes back through sTruncated and not through the status, so a cut name does not
    // take this failure path. zllEnsureDiag supplies a general error if the failing call left no
    // reason.
    if( zliDescribeCol( aStmt, aColumnNumber, aColumnName, aBufferLength, aNameLength, aDataType,
                        aColumnSize, aDecimalDigits, aNullable, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    if( sTruncated == STL_TRUE )
    {
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                      ZLL_DETAIL_COLUMN_NAME_TRUNCATED, aErrorStack );
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

// Reads the name through zllDescribeCol into a local buffer and widens it from there. The other
// outputs are numbers, so the application's pointers for them are passed straight on. The name
// length is the exception: the narrow worker would count bytes of the client character set, while
// the application expects wide units.
static SQLRETURN zllDescribeColW( zlsStmt       * aStmt,
                                  SQLUSMALLINT    aColumnNumber,
                                  SQLWCHAR      * aColumnName,
                                  SQLSMALLINT     aBufferLength,
                                  SQLSMALLINT   * aNameLength,
                                  SQLSMALLINT   * aDataType,
                                  SQLULEN       * aColumnSize,
                                  SQLSMALLINT   * aDecimalDigits,
                                  SQLSMALLINT   * aNullable,
                                  stlErrorStack * aErrorStack )
{
    stlChar       sName[ZLL_NAME_BUFFER_SIZE];
    stlErrorStack sNarrowStack;
    stlInt64      sUnits = 0;
    stlBool       sTruncated = STL_FALSE;
    SQLRETURN     sReturn;

    STL_INIT_ERROR_STACK( &sNarrowStack );
    // Leaves an empty, terminated string for the widening step if the narrow read stores no name.
    sName[0] = '\0';

    /* the narrow read's own truncation warning is not the application's */
    sReturn = zllDescribeCol( aStmt, aColumnNumber, (SQLCHAR *)sName,
                              ( aBufferLength < 0 ) ? aBufferLength : STL_SIZEOF( sName ),
                              NULL, aDataType, aColumnSize, aDecimalDigits, aNullable, &sNarrowStack );
    // On failure the privately collected errors are moved to the application's stack, since
    // otherwise the call would fail without its reason. On success the private stack is simply
    // dropped. A negative buffer length also arrives here, because it was passed on for
    // zllDescribeCol to refuse.
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        stlAppendErrors( aErrorStack, &sNarrowStack );
        return sReturn;
    }

    // Whether the answer was truncated is decided here, against the application's own buffer.
    // aBufferLength is handed over undivided because SQLDescribeColW counts it in characters,
    // unlike SQLColAttributeW, which counts bytes.
    if( zlvWidenAnswer( aStmt->mDbc->mClientCharset, sName, aColumnName, aBufferLength,
                        ZLL_DETAIL_COLUMN_NAME_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The count is limited to 32767 so that the cast to SQLSMALLINT cannot turn it negative.
    if( aNameLength != NULL )
    {
        *aNameLength = (SQLSMALLINT)STL_MIN( sUnits, STL_INT16_MAX );
    }

    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Reads one attribute of one column; the wide worker and the SQLColAttributes entry point end up
// here as well. A numeric field goes to aNumericAttribute and leaves the character arguments
// alone, a text field does the reverse.
static SQLRETURN zllColAttribute( zlsStmt       * aStmt,
                                  SQLUSMALLINT    aColumnNumber,
                                  SQLUSMALLINT    aFieldIdentifier,
                                  SQLPOINTER      aCharacterAttribute,
                                  SQLSMALLINT     aBufferLength,
                                  SQLSMALLINT   * aStringLength,
                                  SQLLEN        * aNumericAttribute,
                                  stlErrorStack * aErrorStack )
{
    SQLRETURN   sReturn = zllBeginStmtCall( aStmt, aErrorStack );
    // The class depends on the identifier alone, so it can be worked out before the checks; it is
    // acted on only after they have passed.
    stlInt32    sClass = zllColAttributeClass( aFieldIdentifier );
    stlStatus   sRead = STL_SUCCESS;
    SQLINTEGER  sLength = 0;

    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // The count is checked under a function code of its own, which lets the state check treat it
    // differently from the attributes of a column.
    sReturn = zllCheckStmtState( aStmt,
                                 ( aFieldIdentifier == SQL_DESC_COUNT ) ? ZLL_FUNC_COL_ATTRIBUTE_COUNT
                                                                        : ZLL_FUNC_COL_ATTRIBUTE,
                                 aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    /* the count is a header field: the column number is not looked at */
    if( ( aFieldIdentifier != SQL_DESC_COUNT ) && ( aColumnNumber > aStmt->mIrd.mCount ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_COLUMN_TOO_BIG, aErrorStack );
    }

    // The order of the checks decides which error is seen. With three columns, an unknown
    // identifier on column 4 is reported as a column number that is too big, while on column 0 it
    // is reported as an undefined field.
    if( sClass == ZLL_FIELD_NONE )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_FIELD_NOT_DEFINED, aErrorStack );
    }

    /* there is no record 0 (no bookmarks): only the count is read there */
    if( ( aColumnNumber == 0 ) && ( aFieldIdentifier != SQL_DESC_COUNT ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_COLUMN_BELOW_ONE, aErrorStack );
    }

    // The buffer length matters for text alone. Numeric fields ignore it, so an application may
    // leave any value there.
    if( ( sClass == ZLL_FIELD_TEXT ) && ( aBufferLength < 0 ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_CHARACTER_ATTRIBUTE_LENGTH,
                         aErrorStack );
    }

    // ZLL_FIELD_NONE was turned away above, so the default branch is reached by text fields only.
    switch( sClass )
    {
        case ZLL_FIELD_INT16:
            sRead = zllReadNumericField<SQLSMALLINT>( aStmt, aColumnNumber, aFieldIdentifier, aNumericAttribute,
                                                      aErrorStack );
            break;
        case ZLL_FIELD_INT64:
            sRead = zllReadNumericField<SQLLEN>( aStmt, aColumnNumber, aFieldIdentifier, aNumericAttribute,
                                                 aErrorStack );
            break;
        case ZLL_FIELD_INT32:
            sRead = zllReadNumericField<SQLINTEGER>( aStmt, aColumnNumber, aFieldIdentifier, aNumericAttribute,
                                                     aErrorStack );
            break;
        default:
            // The text is written directly to the caller's buffer, and sLength receives the length
            // that the truncation test below depends on.
            if( zldDescGetField( &aStmt->mIrd, aColumnNumber, aFieldIdentifier, aCharacterAttribute,
                                 aBufferLength, &sLength, aErrorStack ) != STL_SUCCESS )
            {
                return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
            }
            if( aStringLength != NULL )
            {
                *aStringLength = (SQLSMALLINT)STL_MIN( sLength, STL_INT16_MAX );
            }
            // The terminator needs a byte as well, so a length equal to the buffer size already
            // means truncation: a 10-byte value is reported as cut in a buffer of 10 and fits in
            // one of 11. The length has been stored before this point, so the application can size
            // a second attempt from it.
            if( sLength >= aBufferLength )
            {
                stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                              ZLL_DETAIL_CHARACTER_ATTRIBUTE_TRUNCATED, aErrorStack );
                return SQL_SUCCESS_WITH_INFO;
            }
            break;
    }

    // The numeric branches meet here, so a failed read gets its fallback diagnostic in one place.
    // The text branch has dealt with its own failure already.
    if( sRead != STL_SUCCESS )
    {
        return zllEnsureDiag( aStmt, SQL_ERROR, aErrorStack );
    }

    return SQL_SUCCESS;
}

// Only text needs converting; other fields, unknown identifiers included, go to zllColAttribute
// with the application's arguments unchanged. Text is read into a local buffer with a private
// error stack, as in zllDescribeColW, and then widened.
static SQLRETURN zllColAttributeW( zlsStmt       * aStmt,
                                   SQLUSMALLINT    aColumnNumber,
                                   SQLUSMALLINT    aFieldIdentifier,
                                   SQLPOINTER      aCharacterAttribute,
                                   SQLSMALLINT     aBufferLength,
                                   SQLSMALLINT   * aStringLength,
                                   SQLLEN        * aNumericAttribute,
                                   stlErrorStack * aErrorStack )
{
    stlChar       sText[ZLL_NAME_BUFFER_SIZE];
    stlErrorStack sNarrowStack;
    stlInt64      sUnits = 0;
    stlBool       sTruncated = STL_FALSE;
    SQLRETURN     sReturn;

    if( zllColAttributeClass( aFieldIdentifier ) != ZLL_FIELD_TEXT )
    {
        return zllColAttribute( aStmt, aColumnNumber, aFieldIdentifier, aCharacterAttribute, aBufferLength,
                                aStringLength, aNumericAttribute, aErrorStack );
    }

    // The narrow call below is given the size of the local buffer and would not notice a negative
    // length from the application, so it is refused here. Diagnostics are cleared by hand because
    // zllColAttribute, which normally does it, is not reached.
    if( aBufferLength < 0 )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_STMT, aStmt, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_CHARACTER_ATTRIBUTE_LENGTH,
                         aErrorStack );
    }

    STL_INIT_ERROR_STACK( &sNarrowStack );
    sText[0] = '\0';
    // No length pointer is passed: the narrow length counts bytes of the client character set and
    // would be wrong for the wide answer.
    sReturn = zllColAttribute( aStmt, aColumnNumber, aFieldIdentifier, sText, STL_SIZEOF( sText ),
                               NULL, aNumericAttribute, &sNarrowStack );
    // Errors collected privately reach the application only on failure. A truncation warning from
    // the narrow read is left behind with the private stack.
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        stlAppendErrors( aErrorStack, &sNarrowStack );
        return sReturn;
    }

    // SQLColAttributeW measures its buffer in bytes and the widening step in two-byte units, hence
    // the division. An odd byte is left unused: 21 bytes give room for 10 units, terminator
    // included.
    if( zlvWidenAnswer( aStmt->mDbc->mClientCharset, sText, (SQLWCHAR *)aCharacterAttribute, aBufferLength / 2,
                        ZLL_DETAIL_CHARACTER_ATTRIBUTE_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The length is turned back into bytes, so 10 units are reported as 20. The doubling is done
    // in 64 bits and the result limited to 32767 before it is cast to SQLSMALLINT.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLSMALLINT)STL_MIN( 2 * sUnits, STL_INT16_MAX );
    }

    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/* The ODBC 2 identifiers of SQLColAttributes in their ODBC 3 form. */
static SQLUSMALLINT zllMapColAttributes( SQLUSMALLINT aField )
{
    // Identifiers without a case pass through unchanged. That lets ODBC 3 identifiers work through
    // the older functions too, as well as those with the same number in both versions;
    // zllColAttributeClass later refuses what it does not know.
    switch( aField )
    {
        case SQL_COLUMN_COUNT:          return SQL_DESC_COUNT;
        case SQL_COLUMN_NAME:           return SQL_DESC_NAME;
        case SQL_COLUMN_TYPE:           return SQL_DESC_TYPE;
        case SQL_COLUMN_LENGTH:         return SQL_DESC_LENGTH;
        case SQL_COLUMN_PRECISION:      return SQL_DESC_PRECISION;
        case SQL_COLUMN_SCALE:          return SQL_DESC_SCALE;
        case SQL_COLUMN_NULLABLE:       return SQL_DESC_NULLABLE;
        case SQL_COLUMN_QUALIFIER_NAME: return SQL_DESC_SCHEMA_NAME;
        default:
            break;
    }

    return aField;
}

extern "C" {

SQLRETURN SQL_API SQLNumResultCols( SQLHSTMT StatementHandle, SQLSMALLINT * ColumnCount )
{
    // The lambda carries the application's arguments by reference to the worker, while
    // zllLockedCall supplies the statement and the error stack. The other entry points follow the
    // same pattern.
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllNumResultCols( aStmt, ColumnCount, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLDescribeCol( SQLHSTMT       StatementHandle,
                                  SQLUSMALLINT   ColumnNumber,
                                  SQLCHAR      * ColumnName,
                                  SQLSMALLINT    BufferLength,
                                  SQLSMALLINT  * NameLength,
                                  SQLSMALLINT  * DataType,
                                  SQLULEN      * ColumnSize,
                                  SQLSMALLINT  * DecimalDigits,
                                  SQLSMALLINT  * Nullable )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllDescribeCol( aStmt, ColumnNumber, ColumnName, BufferLength, NameLength, DataType, ColumnSize, DecimalDigits, Nullable, aErrorStack );
    } );
}

// BufferLength and NameLength count characters here, not bytes.
SQLRETURN SQL_API SQLDescribeColW( SQLHSTMT       StatementHandle,
                                   SQLUSMALLINT   ColumnNumber,
                                   SQLWCHAR     * ColumnName,
                                   SQLSMALLINT    BufferLength,
                                   SQLSMALLINT  * NameLength,
                                   SQLSMALLINT  * DataType,
                                   SQLULEN      * ColumnSize,
                                   SQLSMALLINT  * DecimalDigits,
                                   SQLSMALLINT  * Nullable )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllDescribeColW( aStmt, ColumnNumber, ColumnName, BufferLength, NameLength, DataType, ColumnSize, DecimalDigits, Nullable, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLColAttribute( SQLHSTMT       StatementHandle,
                                   SQLUSMALLINT   ColumnNumber,
                                   SQLUSMALLINT   FieldIdentifier,
                                   SQLPOINTER     CharacterAttribute,
                                   SQLSMALLINT    BufferLength,
                                   SQLSMALLINT  * StringLength,
                                   SQLLEN       * NumericAttribute )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllColAttribute( aStmt, ColumnNumber, FieldIdentifier, CharacterAttribute, BufferLength, StringLength, NumericAttribute, aErrorStack );
    } );
}

// For text, BufferLength and StringLength count bytes, although the text itself is wide;
// zllColAttributeW converts in both directions.
SQLRETURN SQL_API SQLColAttributeW( SQLHSTMT       StatementHandle,
                                    SQLUSMALLINT   ColumnNumber,
                                    SQLUSMALLINT   FieldIdentifier,
                                    SQLPOINTER     CharacterAttribute,
                                    SQLSMALLINT    BufferLength,
                                    SQLSMALLINT  * StringLength,
                                    SQLLEN       * NumericAttribute )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        return zllColAttributeW( aStmt, ColumnNumber, FieldIdentifier, CharacterAttribute, BufferLength, StringLength, NumericAttribute, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLColAttributes( SQLHSTMT       StatementHandle,
                                    SQLUSMALLINT   ColumnNumber,
                                    SQLUSMALLINT   FieldIdentifier,
                                    SQLPOINTER     CharacterAttribute,
                                    SQLSMALLINT    BufferLength,
                                    SQLSMALLINT  * StringLength,
                                    SQLLEN       * NumericAttribute )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // The identifier is mapped before the worker sees it, because both the class of the field
        // and the special handling of the count are decided on ODBC 3 identifiers.
        return zllColAttribute( aStmt, ColumnNumber, zllMapColAttributes( FieldIdentifier ), CharacterAttribute, BufferLength, StringLength, NumericAttribute, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLColAttributesW( SQLHSTMT       StatementHandle,
                                     SQLUSMALLINT   ColumnNumber,
                                     SQLUSMALLINT   FieldIdentifier,
                                     SQLPOINTER     CharacterAttribute,
                                     SQLSMALLINT    BufferLength,
                                     SQLSMALLINT  * StringLength,
                                     SQLLEN       * NumericAttribute )
{
    return zllLockedCall< zlsStmt >( StatementHandle, [&]( zlsStmt * aStmt, stlErrorStack * aErrorStack ) {
        // Mapping has to come first here as well: zllColAttributeW decides by the identifier
        // whether the answer is text to be widened. SQL_COLUMN_NAME, for example, becomes
        // SQL_DESC_NAME and so takes the text path.
        return zllColAttributeW( aStmt, ColumnNumber, zllMapColAttributes( FieldIdentifier ), CharacterAttribute, BufferLength, StringLength, NumericAttribute, aErrorStack );
    } );
}

} /* extern "C" */
