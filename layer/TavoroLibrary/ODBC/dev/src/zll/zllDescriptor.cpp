/*
 * zllDescriptor.cpp: SQLGetDescField, SQLSetDescField, SQLGetDescRec,
 * SQLSetDescRec and their wide forms, on a statement's implicit
 * descriptors.  Diagnostics go to the descriptor's own area.
 */
#include <zlDef.h>
#include <zllFrame.h>
#include <zllStmtState.h>
#include <zld.h>
#include <zlc.h>
#include <zls.h>
#include <zlv.h>

// Several of these texts accompany the same error code: a record number below 0, below 1, or 0
// where no record 0 is allowed all raise ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX and differ in the
// text alone.
#define ZLL_DETAIL_REC_BELOW_ZERO  "The RecNumber argument was less than 0."
#define ZLL_DETAIL_REC_BELOW_ONE   "The RecNumber argument was less than 1."
#define ZLL_DETAIL_IRD_REC_ZERO \
    "The RecNumber argument was set to 0, and the SQL_ATTR_USE_BOOKMARKS statement attribute was set to SQL_UB_OFF, and the DescriptorHandle argument was an IRD handle."
#define ZLL_DETAIL_IPD_GET_REC_ZERO \
    "The FieldIdentifier argument was a record field, the RecNumber argument was set to 0, and the DescriptorHandle argument was an IPD handle."
#define ZLL_DETAIL_IPD_SET_REC_ZERO \
    "The FieldIdentifier argument was a record field, the RecNumber argument was 0, and the DescriptorHandle argument referred to an IPD handle."
#define ZLL_DETAIL_GET_TEXT_LENGTH \
    "*ValuePtr is a character string, and BufferLength was less than zero."
#define ZLL_DETAIL_SET_TEXT_LENGTH \
    "*ValuePtr is a character string, and BufferLength was less than zero but was not equal to SQL_NTS."
#define ZLL_DETAIL_FIELD_TRUNCATED \
    "The buffer *ValuePtr was not large enough to return the entire descriptor field, so the field was truncated. The length of the untruncated descriptor field is returned in *StringLengthPtr."
#define ZLL_DETAIL_FIELD_TRUNCATED_W \
    "The buffer *ValuePtr was not large enough to return the entire descriptor field, so the field was truncated.The length of the untruncated string value is returned in *StringLengthPtr."
#define ZLL_DETAIL_NAME_TRUNCATED \
    "The buffer *Name was not large enough to return the entire descriptor field. Therefore, the field was truncated. The length of the untruncated descriptor field is returned in *StringLengthPtr."
#define ZLL_DETAIL_IRD_MODIFY  "The DescriptorHandle argument was associated with an IRD."
#define ZLL_DETAIL_READ_ONLY_FIELD \
    "The FieldIdentifier argument was a read-only, ODBC-defined field."
#define ZLL_DETAIL_FIELD_NOT_FOR_TYPE \
    "The FieldIdentifier argument was invalid for the DescriptorHandle argument."
#define ZLL_DETAIL_UNKNOWN_FIELD \
    "The value specified for the FieldIdentifier argument was not an ODBC-defined field and was not an implementation-defined value. "

// Room for 128 bytes of narrow text and its terminator, in the wide forms below.
#define ZLL_DESC_TEXT_BUFFER_SIZE  129

// Session, statement state, record number and length are checked in that order before
// zldDescGetField reads the value. The descriptor has no state of its own for this: connection and
// statement are reached through mStmt.
SQLRETURN zllGetDescField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           SQLINTEGER    * aStringLength,
                           stlErrorStack * aErrorStack )
{
    zlsStmt    * sStmt = aDesc->mStmt;
    SQLINTEGER   sLength = 0;
    // Settled once up front, because both the length check before the read and the truncation
    // check after it depend on it.
    stlBool      sIsText = zldDescIsTextField( aFieldIdentifier );
    SQLRETURN    sReturn;

    // The descriptor's own area is cleared, not that of the statement, before any check can push
    // an error.
    STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );

    if( zlcCheckSession( sStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // An IRD is asked about under a function code of its own, which lets the state check judge it
    // by other rules than the remaining descriptors.
    sReturn = zllCheckStmtState( sStmt,
                                 ( aDesc->mDescType == ZLD_DESC_TYPE_IRD ) ? ZLL_FUNC_GET_DESC_FIELD_IRD : ZLL_FUNC_GET_DESC,
                                 aErrorStack );
    // The code of the state check is returned unchanged, as it need not be SQL_ERROR.
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    if( aRecNumber < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_REC_BELOW_ZERO, aErrorStack );
    }
    // Running past the last record is no error but the end of the data: with mCount at 3, record 3
    // is read and record 4 gives SQL_NO_DATA, so an application can loop until it sees that code.
    if( aRecNumber > aDesc->mCount )
    {
        return SQL_NO_DATA;
    }
    if( aRecNumber == 0 )
    {
        if( aDesc->mDescType == ZLD_DESC_TYPE_IRD )
        {
            return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_IRD_REC_ZERO, aErrorStack );
        }
        // On an IPD, record 0 is good for header fields only, as they belong to the descriptor and
        // not to a record. The other descriptor types, the IRD apart, pass with 0 for record
        // fields too.
        if( ( aDesc->mDescType == ZLD_DESC_TYPE_IPD ) && ( zldDescIsHeaderField( aFieldIdentifier ) == STL_FALSE ) )
        {
            return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_IPD_GET_REC_ZERO, aErrorStack );
        }
    }

    // Numeric and pointer fields skip this test, since their length argument may be a negative
    // ODBC marker.
    if( ( sIsText == STL_TRUE ) && ( aBufferLength < 0 ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_GET_TEXT_LENGTH, aErrorStack );
    }

    // The length goes into a local, so that truncation can be judged even if the caller passed no
    // length pointer.
    if( zldDescGetField( aDesc, aRecNumber, aFieldIdentifier, aValuePtr, aBufferLength,
                         &sLength, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Only text fields report a length; for the others *aStringLength stays as the caller left it.
    if( sIsText == STL_TRUE )
    {
        if( aStringLength != NULL )
        {
            *aStringLength = sLength;
        }
        // Equality already means truncation, because the terminator takes one byte: a field of 20
        // bytes needs a buffer of 21. The value has been delivered by then, so this is a warning
        // and not an error.
        if( sLength >= aBufferLength )
        {
            stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                          ZLL_DETAIL_FIELD_TRUNCATED, aErrorStack );
            return SQL_SUCCESS_WITH_INFO;
        }
    }

    return SQL_SUCCESS;
}

/* The checks every setter of a descriptor shares; SQL_SUCCESS when the call may go on. */
static SQLRETURN zllCheckSetDesc( zldDesc * aDesc, SQLSMALLINT aRecNumber, stlErrorStack * aErrorStack )
{
    zlsStmt   * sStmt = aDesc->mStmt;
    SQLRETURN   sReturn;

    // The IRD is refused first, so that trying to change it gets the same error whatever state the
    // statement is in.
    if( aDesc->mDescType == ZLD_DESC_TYPE_IRD )
    {
        return zllError( ZLE_ERRCODE_CANNOT_MODIFY_IRD, ZLL_DETAIL_IRD_MODIFY, aErrorStack );
    }
    // The states are compared by order: anything below ZLC_STATE_STATEMENT makes the handle
    // invalid, and no error is pushed. Inserting or reordering state values would change what this
    // test lets through.
    if( sStmt->mDbc->mState < ZLC_STATE_STATEMENT )
    {
        return SQL_INVALID_HANDLE;
    }
    sReturn = zllCheckStmtState( sStmt, ZLL_FUNC_SET_DESC, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }
    // Only negative numbers are refused here. Whether record 0 is acceptable depends on the field,
    // which this shared check does not know.
    if( aRecNumber < 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_REC_BELOW_ZERO, aErrorStack );
    }

    return SQL_SUCCESS;
}

// After the shared checks, the field is classified for this kind of descriptor, and the class
// settles whether it may be written at all. Just one of the two setters at the end runs, and
// nothing is changed before every check has passed.
SQLRETURN zllSetDescField( zldDesc       * aDesc,
                           SQLSMALLINT     aRecNumber,
                           SQLSMALLINT     aFieldIdentifier,
                           SQLPOINTER      aValuePtr,
                           SQLINTEGER      aBufferLength,
                           stlErrorStack * aErrorStack )
{
    SQLRETURN sReturn;
    stlInt8   sClass;
    stlBool   sIsKnown = STL_FALSE;
    stlBool   sWithInfo = STL_FALSE;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );

    // Precedes zllCheckSetDesc, so a session that fails its check is reported even when the
    // descriptor is an IRD.
    if( zlcCheckSession( aDesc->mStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    sReturn = zllCheckSetDesc( aDesc, aRecNumber, aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // sIsKnown has to be looked at before sClass: for an unknown identifier the error must say so,
    // whatever class came back.
    sClass = zldDescGetSetClass( aDesc, aFieldIdentifier, &sIsKnown );
    if( sIsKnown == STL_FALSE )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_FIELD_IDENTIFIER, ZLL_DETAIL_UNKNOWN_FIELD, aErrorStack );
    }
    // The order of the next three tests decides which error is seen when more than one applies. A
    // read-only field is named as such even with record 0 on an IPD.
    if( sClass == ZLD_SET_READ_ONLY )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_FIELD_IDENTIFIER, ZLL_DETAIL_READ_ONLY_FIELD, aErrorStack );
    }
    // Comes before the test for ZLD_SET_NO, so on an IPD a record field with record 0 yields the
    // index error and not the field error.
    if( ( aDesc->mDescType == ZLD_DESC_TYPE_IPD ) && ( aRecNumber == 0 ) &&
        ( zldDescIsHeaderField( aFieldIdentifier ) == STL_FALSE ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_IPD_SET_REC_ZERO, aErrorStack );
    }
    // The field is known and not read-only as such, but this kind of descriptor does not take it.
    if( sClass == ZLD_SET_NO )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_FIELD_IDENTIFIER, ZLL_DETAIL_FIELD_NOT_FOR_TYPE, aErrorStack );
    }

    // SQL_DESC_NAME is the one field whose length is checked here. SQL_NTS (-3) passes, while -1
    // is refused.
    if( ( aFieldIdentifier == SQL_DESC_NAME ) && ( aBufferLength < 0 ) && ( aBufferLength != SQL_NTS ) )
    {
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_SET_TEXT_LENGTH, aErrorStack );
    }

    // The array size of an APD is the statement's SQL_ATTR_PARAMSET_SIZE under another name.
    // Setting it through zlsSetAttr sends both ways of giving it through the statement's attribute
    // code, and zldDescSetField is not called for it.
    if( ( aFieldIdentifier == SQL_DESC_ARRAY_SIZE ) && ( aDesc->mDescType == ZLD_DESC_TYPE_APD ) )
    {
        return ( zlsSetAttr( aDesc->mStmt, SQL_ATTR_PARAMSET_SIZE, aValuePtr, 0, &sWithInfo, aErrorStack )
                 == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR;
    }

    return ( zldDescSetField( aDesc, aRecNumber, aFieldIdentifier, aValuePtr, aBufferLength, aErrorStack )
             == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR;
}

// Returns several fields of one record in a single call. Only the name has a buffer that can be
// too small, so it alone decides between SQL_SUCCESS and SQL_SUCCESS_WITH_INFO once the read has
// worked.
SQLRETURN zllGetDescRec( zldDesc       * aDesc,
                         SQLSMALLINT     aRecNumber,
                         SQLCHAR       * aName,
                         SQLSMALLINT     aBufferLength,
                         SQLSMALLINT   * aStringLength,
                         SQLSMALLINT   * aType,
                         SQLSMALLINT   * aSubType,
                         SQLLEN        * aLength,
                         SQLSMALLINT   * aPrecision,
                         SQLSMALLINT   * aScale,
                         SQLSMALLINT   * aNullable,
                         stlErrorStack * aErrorStack )
{
    zlsStmt     * sStmt = aDesc->mStmt;
    SQLSMALLINT   sLength = 0;
    SQLRETURN     sReturn;

    STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );

    if( zlcCheckSession( sStmt->mDbc, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // The IRD again has its own code, and a different one from that of zllGetDescField, so the two
    // functions can be allowed in different states.
    sReturn = zllCheckStmtState( sStmt,
                                 ( aDesc->mDescType == ZLD_DESC_TYPE_IRD ) ? ZLL_FUNC_GET_DESC_REC_IRD : ZLL_FUNC_GET_DESC,
                                 aErrorStack );
    if( sReturn != SQL_SUCCESS )
    {
        return sReturn;
    }

    // Record 0 is refused for every kind of descriptor here, unlike in zllGetDescField, where some
    // of them accept it.
    if( aRecNumber <= 0 )
    {
        return zllError( ZLE_ERRCODE_INVALID_DESCRIPTOR_INDEX, ZLL_DETAIL_REC_BELOW_ONE, aErrorStack );
    }

    // The description of a result may still be outstanding. It has to be built before mCount is
    // compared below, or the record number would be measured against a count that is not up to
    // date.
    if( ( aDesc->mDescType == ZLD_DESC_TYPE_IRD ) && ( sStmt->mDescribeNeeded == STL_TRUE ) )
    {
        if( zldDescBuildResult( sStmt, STL_FALSE, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }
        // Cleared only after the build has succeeded, so that a failed attempt is repeated by the
        // next call.
        sStmt->mDescribeNeeded = STL_FALSE;
    }

    // With mCount at 2, record 2 is returned and record 3 gives SQL_NO_DATA.
    if( aRecNumber > aDesc->mCount )
    {
        return SQL_NO_DATA;
    }

    if( zldDescGetRec( aDesc, aRecNumber, aName, aBufferLength, &sLength, aType, aSubType,
                       aLength, aPrecision, aScale, aNullable, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Stored before the truncation test, so the caller learns the full length of a name that was
    // cut.
    if( aStringLength != NULL )
    {
        *aStringLength = sLength;
    }

    // A name of 10 bytes in a buffer of 10 counts as truncated, as there is no byte left for the
    // terminator. The other outputs have been handled by zldDescGetRec and are not affected.
    if( sLength >= aBufferLength )
    {
        stlPushError( STL_ERROR_LEVEL_WARNING, ZLE_ERRCODE_STRING_DATA_RIGHT_TRUNCATED_WARNING,
                      ZLL_DETAIL_NAME_TRUNCATED, aErrorStack );
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

/*
 * Wide forms
 */
static SQLRETURN zllGetDescFieldW( zldDesc       * aDesc,
                                   SQLSMALLINT     aRecNumber,
                                   SQLSMALLINT     aFieldIdentifier,
                                   SQLPOINTER      aValuePtr,
                                   SQLINTEGER      aBufferLength,
                                   SQLINTEGER    * aStringLength,
                                   stlErrorStack * aErrorStack )
{
    stlChar       sText[ZLL_DESC_TEXT_BUFFER_SIZE];
    stlInt64      sUnits = 0;
    stlBool       sTruncated = STL_FALSE;
    // A second stack keeps the messages of the narrow read apart until it is known whether the
    // application should see them.
    stlErrorStack sNarrowStack;
    SQLRETURN     sReturn;

    // Numbers and pointers have the same form in both interfaces, so they take the narrow path
    // with the caller's own arguments.
    if( zldDescIsTextField( aFieldIdentifier ) == STL_FALSE )
    {
        return zllGetDescField( aDesc, aRecNumber, aFieldIdentifier, aValuePtr, aBufferLength,
                                aStringLength, aErrorStack );
    }

    // The narrow getter is called with the size of sText and would not see this length, so the
    // check is made here. As the getter is not reached in that case, the clearing is done here
    // too.
    if( aBufferLength < 0 )
    {
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_GET_TEXT_LENGTH, aErrorStack );
    }

    /* the narrow read's own truncation is not the application's */
    STL_INIT_ERROR_STACK( &sNarrowStack );
    // Leaves a valid empty text in the buffer even if the read should not write to it.
    sText[0] = '\0';
    sReturn = zllGetDescField( aDesc, aRecNumber, aFieldIdentifier, sText, STL_SIZEOF( sText ),
                               NULL, &sNarrowStack );
    // Only on this path do the collected messages move to the application's stack. SQL_NO_DATA
    // leaves here as well and is passed on unchanged.
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        stlAppendErrors( aErrorStack, &sNarrowStack );
        return sReturn;
    }

    // The buffer length is in bytes for this function and is halved to units: 11 bytes give 5
    // units. A truncation warning is raised for the application's buffer, with the text passed in.
    if( zlvWidenAnswer( aDesc->mStmt->mDbc->mClientCharset, sText, (SQLWCHAR *)aValuePtr, aBufferLength / 2,
                        ZLL_DETAIL_FIELD_TRUNCATED_W, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Reported in bytes, two for each unit, to match the way the buffer length is given.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLINTEGER)( 2 * sUnits );
    }

    // The narrow return code is not carried over, because its messages stayed behind on
    // sNarrowStack; only truncation while widening counts.
    return ( sTruncated == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

static SQLRETURN zllSetDescFieldW( zldDesc       * aDesc,
                                   SQLSMALLINT     aRecNumber,
                                   SQLSMALLINT     aFieldIdentifier,
                                   SQLPOINTER      aValuePtr,
                                   SQLINTEGER      aBufferLength,
                                   stlErrorStack * aErrorStack )
{
    stlChar  sText[ZLL_DESC_TEXT_BUFFER_SIZE];
    // Starts as the caller's length, so a length of 0 or more is used as given and only SQL_NTS
    // replaces it.
    stlInt64 sBytes = aBufferLength;
    stlInt64 sLength = 0;

    // The name is the only text an application may set through this form; other fields go on with
    // their value untouched.
    if( aFieldIdentifier != SQL_DESC_NAME )
    {
        return zllSetDescField( aDesc, aRecNumber, aFieldIdentifier, aValuePtr, aBufferLength, aErrorStack );
    }

    // The unit count is doubled so that both cases hold bytes: a name of 5 units gives 10 bytes,
    // which the conversion below halves again. A null pointer counts as an empty name.
    if( aBufferLength == SQL_NTS )
    {
        sBytes = ( aValuePtr == NULL ) ? 0 : 2 * zlvStrlenW( (SQLWCHAR *)aValuePtr );
    }
    else if( aBufferLength < 0 )
    {
        // The narrow setter, which clears the diagnostics on the normal path, is not reached from
        // here.
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );
        return zllError( ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, ZLL_DETAIL_SET_TEXT_LENGTH, aErrorStack );
    }

    // Converted to the connection's client character set, in which the narrow setter expects its
    // text. An odd byte count loses its last byte in the division, so 7 bytes are read as 3 units.
    if( zlvWcharToChar( (SQLWCHAR *)aValuePtr, sBytes / 2, aDesc->mStmt->mDbc->mClientCharset,
                        sText, STL_SIZEOF( sText ), &sLength, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    /* a name longer than the buffer is set as the whole characters that fit */
    return zllSetDescField( aDesc, aRecNumber, aFieldIdentifier, sText,
                            (SQLINTEGER)stlStrlen( sText ), aErrorStack );
}

// Only the name needs widening. The numeric outputs are filled by the narrow call straight into
// the caller's variables, so they may already be written when widening the name fails.
static SQLRETURN zllGetDescRecW( zldDesc       * aDesc,
                                 SQLSMALLINT     aRecNumber,
                                 SQLWCHAR      * aName,
                                 SQLSMALLINT     aBufferLength,
                                 SQLSMALLINT   * aStringLength,
                                 SQLSMALLINT   * aType,
                                 SQLSMALLINT   * aSubType,
                                 SQLLEN        * aLength,
                                 SQLSMALLINT   * aPrecision,
                                 SQLSMALLINT   * aScale,
                                 SQLSMALLINT   * aNullable,
                                 stlErrorStack * aErrorStack )
{
    stlChar       sName[ZLL_DESC_TEXT_BUFFER_SIZE];
    stlInt64      sUnits = 0;
    stlBool       sTruncated = STL_FALSE;
    stlErrorStack sNarrowStack;
    SQLRETURN     sReturn;

    STL_INIT_ERROR_STACK( &sNarrowStack );
    sName[0] = '\0';
    // The narrow name length is not requested, as the caller gets the length of the widened name.
    // Warnings stay on sNarrowStack and are dropped unless the call fails.
    sReturn = zllGetDescRec( aDesc, aRecNumber, (SQLCHAR *)sName, STL_SIZEOF( sName ), NULL,
                             aType, aSubType, aLength, aPrecision, aScale, aNullable, &sNarrowStack );
    if( ( sReturn != SQL_SUCCESS ) && ( sReturn != SQL_SUCCESS_WITH_INFO ) )
    {
        stlAppendErrors( aErrorStack, &sNarrowStack );
        return sReturn;
    }

    // Here aBufferLength counts characters and is not halved, whereas SQLGetDescFieldW takes
    // bytes. A value of 10 means 10 units in this function and 5 in the other.
    if( zlvWidenAnswer( aDesc->mStmt->mDbc->mClientCharset, sName, aName, aBufferLength,
                        ZLL_DETAIL_NAME_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) != STL_SUCCESS )
    {
        return SQL_ERROR;
    }

    // Reported in units and not in bytes. The value is capped before the cast, because a count
    // above 32767 would not fit a SQLSMALLINT and could turn negative.
    if( aStringLength != NULL )
    {
        *aStringLength = (SQLSMALLINT)STL_MIN( sUnits, STL_INT16_MAX );
    }

    if( sTruncated == STL_TRUE )
    {
        return SQL_SUCCESS_WITH_INFO;
    }

    return SQL_SUCCESS;
}

extern "C" {

SQLRETURN SQL_API SQLGetDescField( SQLHDESC     DescriptorHandle,
                                   SQLSMALLINT  RecNumber,
                                   SQLSMALLINT  FieldIdentifier,
                                   SQLPOINTER   Value,
                                   SQLINTEGER   BufferLength,
                                   SQLINTEGER * StringLength )
{
    // The lambda receives the handle as a zldDesc, so the errors it collects belong to the
    // descriptor and not to its statement. The other locked entry points of this group follow the
    // same pattern.
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllGetDescField( aDesc, RecNumber, FieldIdentifier, Value, BufferLength, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetDescFieldW( SQLHDESC     DescriptorHandle,
                                    SQLSMALLINT  RecNumber,
                                    SQLSMALLINT  FieldIdentifier,
                                    SQLPOINTER   Value,
                                    SQLINTEGER   BufferLength,
                                    SQLINTEGER * StringLength )
{
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllGetDescFieldW( aDesc, RecNumber, FieldIdentifier, Value, BufferLength, StringLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetDescField( SQLHDESC    DescriptorHandle,
                                   SQLSMALLINT RecNumber,
                                   SQLSMALLINT FieldIdentifier,
                                   SQLPOINTER  Value,
                                   SQLINTEGER  BufferLength )
{
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllSetDescField( aDesc, RecNumber, FieldIdentifier, Value, BufferLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLSetDescFieldW( SQLHDESC    DescriptorHandle,
                                    SQLSMALLINT RecNumber,
                                    SQLSMALLINT FieldIdentifier,
                                    SQLPOINTER  Value,
                                    SQLINTEGER  BufferLength )
{
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllSetDescFieldW( aDesc, RecNumber, FieldIdentifier, Value, BufferLength, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetDescRec( SQLHDESC      DescriptorHandle,
                                 SQLSMALLINT   RecNumber,
                                 SQLCHAR     * Name,
                                 SQLSMALLINT   BufferLength,
                                 SQLSMALLINT * StringLength,
                                 SQLSMALLINT * Type,
                                 SQLSMALLINT * SubType,
                                 SQLLEN      * Length,
                                 SQLSMALLINT * Precision,
                                 SQLSMALLINT * Scale,
                                 SQLSMALLINT * Nullable )
{
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllGetDescRec( aDesc, RecNumber, Name, BufferLength, StringLength, Type, SubType, Length, Precision, Scale, Nullable, aErrorStack );
    } );
}

SQLRETURN SQL_API SQLGetDescRecW( SQLHDESC      DescriptorHandle,
                                  SQLSMALLINT   RecNumber,
                                  SQLWCHAR    * Name,
                                  SQLSMALLINT   BufferLength,
                                  SQLSMALLINT * StringLength,
                                  SQLSMALLINT * Type,
                                  SQLSMALLINT * SubType,
                                  SQLLEN      * Length,
                                  SQLSMALLINT * Precision,
                                  SQLSMALLINT * Scale,
                                  SQLSMALLINT * Nullable )
{
    return zllLockedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) {
        return zllGetDescRecW( aDesc, RecNumber, Name, BufferLength, StringLength, Type, SubType, Length, Precision, Scale, Nullable, aErrorStack );
    } );
}

/* The record is shared with the statement's calls: it is set under the connection's API lock. */
SQLRETURN SQL_API SQLSetDescRec( SQLHDESC    DescriptorHandle,
                                 SQLSMALLINT RecNumber,
                                 SQLSMALLINT Type,
                                 SQLSMALLINT SubType,
                                 SQLLEN      Length,
                                 SQLSMALLINT Precision,
                                 SQLSMALLINT Scale,
                                 SQLPOINTER  Data,
                                 SQLLEN    * StringLength,
                                 SQLLEN    * Indicator )
{
    // The lambda states its return type because its return statements differ: sReturn is a
    // SQLRETURN, while the SQL_ERROR constant is an int, and deduction would fail on the mix.
    return zllSerializedCall< zldDesc >( DescriptorHandle, [&]( zldDesc * aDesc, stlErrorStack * aErrorStack ) -> SQLRETURN {
        zlcDbc * sDbc = aDesc->mStmt->mDbc;

        // There is no separate worker function for this call, so the steps the others do in
        // theirs, clearing and session check first, are written out here in the same order.
        STL_IGNORE( zldDiagClear( SQL_HANDLE_DESC, aDesc, aErrorStack ) );

        if( zlcCheckSession( sDbc, aErrorStack ) != STL_SUCCESS )
        {
            return SQL_ERROR;
        }

        // Refuses an IRD, a statement in the wrong state and a negative record number, just as for
        // SQLSetDescField. The field classification of that function is not needed, since the set
        // of fields is fixed here.
        SQLRETURN sReturn = zllCheckSetDesc( aDesc, RecNumber, aErrorStack );
        if( sReturn != SQL_SUCCESS )
        {
            return sReturn;
        }

        // All fields of the record go over in one call, made only after the checks have passed.
        // There is no text among them, which is why this function has no wide form.
        return ( zldDescSetRec( aDesc, RecNumber, Type, SubType, Length, Precision, Scale,
                                Data, StringLength, Indicator, aErrorStack ) == STL_SUCCESS ) ? SQL_SUCCESS : SQL_ERROR;
    } );
}

} /* extern "C" */
