/*
 * zlsAttr.cpp: statement attributes, kept in the statement or in the
 * headers of its descriptors; the cursor attributes, the query timeout,
 * the parameter-array size, atomic execution and autotrace are also told
 * to the server.
 */
#include <zlDef.h>
#include <zls.h>
#include <zlcs.h>
#include <zld.h>
#include <zlv.h>
#include <zlvConvert.h>

// Setting an attribute starts in zlsSetAttr, which checks the value, tells the server first where
// it needs to know, and then keeps the value in the statement or in one of its descriptor headers.
// Attributes with side effects on others, namely cursor type, sensitivity, parameter-array size
// and atomic execution, go through their own static helpers. Reading is mostly local: zlsGetAttr
// returns the stored fields and asks the server only for the plan text and for a query timeout not
// yet known. zlsGetAttrW differs from it only in the plan text, which it converts to UTF-16.
// zlsFailover feeds stored fields back through zlsSetAttr, so they hold the application's codes,
// not the server's.
#define ZLS_DETAIL_INVALID_VALUE \
    "Given the specified Attribute value, an invalid value was specified in ValuePtr."
#define ZLS_DETAIL_INVALID_ATTRIBUTE \
    "The value specified for the argument Attribute was not valid for the version of ODBC supported by the driver."

// The result is STL_FAILURE on every path, so a caller can return it directly or compare it with
// STL_SUCCESS inside STL_TRY to leave through STL_FINISH. In the form STL_TRY( valid || push ==
// STL_SUCCESS ) the short-circuit keeps the error from being pushed for a valid value.
static stlStatus zlsPushInvalidValue( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_INVALID_ATTRIBUTE_VALUE,
                  ZLS_DETAIL_INVALID_VALUE,
                  aErrorStack );
    return STL_FAILURE;
}

// The call still succeeds: the record is a warning, and aWithInfo tells the caller that there is
// something to report beside the success. Callers use it after the server has accepted the
// replacement value, so a failed request does not also claim a substitution.
static void zlsPushOptionValueChanged( stlBool * aWithInfo, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_WARNING,
                  ZLE_ERRCODE_OPTION_VALUE_CHANGED,
                  NULL,
                  aErrorStack );
    *aWithInfo = STL_TRUE;
}

// The value must already be in the server's numbering, which often differs from the ODBC
// constants; the translation is up to each caller.
static stlStatus zlsSendAttr( zlsStmt * aStmt, stlInt32 aAttribute, stlInt32 aValue, stlErrorStack * aErrorStack )
{
    return zlcsSetAttr( aStmt->mDbc, aStmt, aAttribute, aValue, aErrorStack );
}

/* Server scrollability from mScrollable: 0 not scrollable, 1 scrollable. */
static stlStatus zlsSendScrollable( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    // Reads the stored field rather than an argument, so zlsSetCursorType has to settle
    // mScrollable before it calls this.
    switch( aStmt->mScrollable )
    {
        case SQL_NONSCROLLABLE:
            return zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SCROLLABLE, 1, aErrorStack );
        case SQL_SCROLLABLE:
            return zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SCROLLABLE, 2, aErrorStack );
        default:
            break;
    }

    return zlsPushInvalidValue( aErrorStack );
}

/*
 * Server sensitivity from aSensitivity; a sensitive or unspecified cursor
 * fetches one rowset per request.
 */
static stlStatus zlsSendSensitivity( zlsStmt * aStmt, stlInt64 aSensitivity, stlErrorStack * aErrorStack )
{
    // The server's codes are not the ODBC ones. SQL_INSENSITIVE (1) and SQL_SENSITIVE (2) keep
    // their numbers, but SQL_UNSPECIFIED (0) becomes 3, so passing the value straight through
    // would not do. mSensitivity is not written here: zlsSetCursorType has already set it, and
    // zlsSetAttr stores it after success.
    switch( aSensitivity )
    {
        case SQL_INSENSITIVE:
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SENSITIVITY, 1, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_SENSITIVE:
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SENSITIVITY, 2, aErrorStack ) == STL_SUCCESS );
            // The prefetch follows the row array size in force at this moment: with an array size
            // of 20, mPrefetchRows becomes 20. It is changed only after the server took the
            // sensitivity.
            aStmt->mPrefetchRows = (stlInt32)aStmt->mArd.mArraySize;
            break;
        case SQL_UNSPECIFIED:
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SENSITIVITY, 3, aErrorStack ) == STL_SUCCESS );
            aStmt->mPrefetchRows = (stlInt32)aStmt->mArd.mArraySize;
            break;
        default:
            STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// A cursor type implies a scrollability and a sensitivity, so one call makes up to three requests:
// type, scrollability, sensitivity. For SQL_CURSOR_DYNAMIC (2) the server gets type 3 and
// scrollability 2, then the sensitivity now in mSensitivity; mCursorType keeps 2, and the
// application gets an option-changed warning. A failure at any request ends the call, and the
// requests before it are not taken back.
static stlStatus zlsSetCursorType( zlsStmt       * aStmt,
                                   stlInt64        aValue,
                                   stlBool       * aWithInfo,
                                   stlErrorStack * aErrorStack )
{
    stlInt32 sServerType = 0;    /* every case sets it; the default fails first */
    stlBool  sChanged = STL_FALSE;

    switch( aValue )
    {
        case SQL_CURSOR_FORWARD_ONLY:
            aStmt->mScrollable = SQL_NONSCROLLABLE;
            sServerType = 1;
            break;
        // This value shares the forward-only code on the server but leaves mScrollable as it was,
        // so an earlier scrollability setting is what gets sent below.
        case 4:
            sServerType = 1;
            break;
        case SQL_CURSOR_KEYSET_DRIVEN:
        case SQL_CURSOR_DYNAMIC:
            aStmt->mScrollable = SQL_SCROLLABLE;
            sServerType = 3;
            // A read-only cursor keeps the sensitivity already set; with another concurrency it is
            // left to the server to choose.
            if( aStmt->mConcurrency != SQL_CONCUR_READ_ONLY )
            {
                aStmt->mSensitivity = SQL_UNSPECIFIED;
            }
            // Keyset-driven and dynamic cursors both become type 3 on the server, but only the
            // dynamic one counts as a substitution that the application must be told of.
            sChanged = ( aValue == SQL_CURSOR_DYNAMIC ) ? STL_TRUE : STL_FALSE;
            break;
        case SQL_CURSOR_STATIC:
            aStmt->mScrollable = SQL_SCROLLABLE;
            sServerType = 2;
            // Here the sensitivity is overwritten either way, unlike the keyset case: a value set
            // earlier through SQL_ATTR_CURSOR_SENSITIVITY does not survive choosing a static
            // cursor.
            aStmt->mSensitivity = ( aStmt->mConcurrency == SQL_CONCUR_READ_ONLY ) ?
                SQL_INSENSITIVE : SQL_UNSPECIFIED;
            break;
        default:
            STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            break;
    }

    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_CURSOR_TYPE, sServerType, aErrorStack ) == STL_SUCCESS );
    // Stored only once the server has accepted the type, and as the application's value, so that
    // zlsGetAttr reports what was asked for and zlsFailover can pass it through this same switch
    // again.
    aStmt->mCursorType = (stlInt8)aValue;

    STL_TRY( zlsSendScrollable( aStmt, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlsSendSensitivity( aStmt, aStmt->mSensitivity, aErrorStack ) == STL_SUCCESS );

    // Held back until all three requests have succeeded, so that the warning accompanies only a
    // successful call.
    if( sChanged == STL_TRUE )
    {
        zlsPushOptionValueChanged( aWithInfo, aErrorStack );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* Long parameter values of the rows of the old array size go back to the statement. */
static void zlsFreeLongParamBuffers( zlsStmt * aStmt )
{
    zldDescRec * sRec;

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sRec )
    {
        zldDescFreeLongInValues( aStmt, sRec );
    }
}

// The application's size lives in mApd; mIpd holds the size the server works with, which follows
// it only under atomic execution. With atomic execution off, setting 10 changes mApd alone and
// sends nothing; turning it on later copies the 10 to mIpd and sends it.
static stlStatus zlsSetParamsetSize( zlsStmt * aStmt, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    STL_TRY( ( (SQLLEN)aValue > 0 ) || ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );

    // An unchanged size sends no message and leaves the long parameter buffers and the change
    // marks alone.
    if( aValue == aStmt->mApd.mArraySize )
    {
        return STL_SUCCESS;
    }

    if( aStmt->mAtomicExecution == SQL_ATOMIC_EXECUTION_ON )
    {
        // Has to come before the new size is stored, because the buffers belong to the rows of the
        // old one.
        zlsFreeLongParamBuffers( aStmt );
        STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_PARAMSET_SIZE, (stlInt32)aValue, aErrorStack )
                 == STL_SUCCESS );
        aStmt->mIpd.mArraySize = aValue;
    }

    // Reached only if the server took the size or did not need it, so a refused size leaves mApd
    // as it was and the same call can be repeated without hitting the early return above.
    aStmt->mApd.mArraySize = aValue;
    // zlsFailover raises the same two marks when a new session knows nothing of the parameters.
    aStmt->mApd.mChanged = STL_TRUE;
    aStmt->mParamsChanged = STL_TRUE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Sends two requests, the mode and then the array size that goes with it. With mApd.mArraySize at
// 10, switching on sends mode 1 and size 10; switching off sends mode 0 and size 1, while mApd
// keeps its 10 for the next switch.
static stlStatus zlsSetAtomicExecution( zlsStmt * aStmt, stlInt64 aValue, stlErrorStack * aErrorStack )
{
    // An equal value is taken as already known to the server. That is why zlsFailover zeroes
    // mAtomicExecution before applying the old setting again: otherwise the new session would
    // never hear of it.
    if( aValue == aStmt->mAtomicExecution )
    {
        return STL_SUCCESS;
    }

    switch( aValue )
    {
        case SQL_ATOMIC_EXECUTION_OFF:
            // Without atomic execution the server-side size is one parameter row, whatever array
            // the application has bound.
            aStmt->mIpd.mArraySize = 1;
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_ATOMIC_EXECUTION, 0, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_ATOMIC_EXECUTION_ON:
            aStmt->mIpd.mArraySize = aStmt->mApd.mArraySize;
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_ATOMIC_EXECUTION, 1, aErrorStack ) == STL_SUCCESS );
            break;
        default:
            STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            break;
    }

    STL_TRY( zlsSendAttr( aStmt,
                          ZLS_SERVER_ATTR_PARAMSET_SIZE,
                          (stlInt32)aStmt->mIpd.mArraySize,
                          aErrorStack ) == STL_SUCCESS );

    // Written after both requests have succeeded; after a failure the old mode stays, so a retry
    // is not mistaken for an unchanged value.
    aStmt->mAtomicExecution = (stlInt16)aValue;
    aStmt->mParamsChanged = STL_TRUE;
    aStmt->mApd.mChanged = STL_TRUE;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Each case checks first, sends next and stores last, so a refused value normally leaves its field
// untouched. Attributes that can only be read, such as SQL_ATTR_ROW_NUMBER, the four descriptor
// handles and the plan text, have no case here and end in the invalid-attribute error.
stlStatus zlsSetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack )
{
    // ODBC passes integers and addresses through the same pointer argument. The integer cases use
    // sValue, and the pointer cases use aValue unchanged.
    stlInt64 sValue = (stlInt64)(stlVarInt)aValue;

    (void)aStringLength;

    *aWithInfo = STL_FALSE;

    switch( aAttribute )
    {
        case SQL_ATTR_QUERY_TIMEOUT:
            // Sent before it is stored: mQueryTimeout doubles as the cache that zlsGetAttr reads,
            // and must not hold a value the server refused.
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_QUERY_TIMEOUT, (stlInt32)sValue, aErrorStack )
                     == STL_SUCCESS );
            aStmt->mQueryTimeout = (stlInt32)sValue;
            break;
        case SQL_ATTR_MAX_ROWS:
            // Kept locally without a message; a new statement starts with the connection's value.
            aStmt->mMaxRows = sValue;
            break;
        case SQL_ATTR_ROW_BIND_TYPE:
            aStmt->mArd.mBindType = (stlInt32)sValue;
            break;
        case SQL_ATTR_CURSOR_TYPE:
            STL_TRY( zlsSetCursorType( aStmt, sValue, aWithInfo, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_ATTR_CONCURRENCY:
            // Read-only is 1 on the server and locking is 2. The two optimistic kinds are sent as
            // read-only too, with an option-changed warning.
            switch( sValue )
            {
                case SQL_CONCUR_READ_ONLY:
                    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_CONCURRENCY, 1, aErrorStack ) == STL_SUCCESS );
                    break;
                case SQL_CONCUR_LOCK:
                    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_CONCURRENCY, 2, aErrorStack ) == STL_SUCCESS );
                    break;
                case SQL_CONCUR_ROWVER:
                case SQL_CONCUR_VALUES:
                    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_CONCURRENCY, 1, aErrorStack ) == STL_SUCCESS );
                    zlsPushOptionValueChanged( aWithInfo, aErrorStack );
                    break;
                default:
                    STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
                    break;
            }
            aStmt->mConcurrency = (stlInt8)sValue;
            break;
        case SQL_ROWSET_SIZE:
            // This is the rowset size of SQLExtendedFetch, kept apart from
            // SQL_ATTR_ROW_ARRAY_SIZE, which SQLFetch and SQLFetchScroll use and which is stored
            // in mArd. Setting one does not move the other.
            STL_TRY( ( (SQLLEN)sValue > 0 ) || ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aStmt->mRowsetSize = sValue;
            break;
        case SQL_ATTR_RETRIEVE_DATA:
            STL_TRY( ( ( sValue == SQL_RD_OFF ) || ( sValue == SQL_RD_ON ) ) ||
                     ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aStmt->mRetrieveData = (stlInt8)sValue;
            break;
        case SQL_ATTR_PARAM_BIND_OFFSET_PTR:
            // Only the address is kept, as with the other pointer attributes here. The
            // application's variable must therefore stay valid for as long as the attribute is
            // set, and null is accepted and simply stored.
            aStmt->mApd.mBindOffsetPtr = (SQLLEN *)aValue;
            break;
        case SQL_ATTR_PARAM_BIND_TYPE:
            aStmt->mApd.mBindType = (stlInt32)sValue;
            break;
        case SQL_ATTR_PARAM_OPERATION_PTR:
            aStmt->mApd.mArrayStatusPtr = aValue;
            break;
        case SQL_ATTR_PARAM_STATUS_PTR:
            aStmt->mIpd.mArrayStatusPtr = aValue;
            break;
        case SQL_ATTR_PARAMS_PROCESSED_PTR:
            aStmt->mIpd.mRowsProcessedPtr = (SQLULEN *)aValue;
            break;
        case SQL_ATTR_PARAMSET_SIZE:
            STL_TRY( zlsSetParamsetSize( aStmt, sValue, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_ATTR_ROW_BIND_OFFSET_PTR:
            aStmt->mArd.mBindOffsetPtr = (SQLLEN *)aValue;
            break;
        case SQL_ATTR_ROW_STATUS_PTR:
            aStmt->mIrd.mArrayStatusPtr = aValue;
            break;
        case SQL_ATTR_ROWS_FETCHED_PTR:
            aStmt->mIrd.mRowsProcessedPtr = (SQLULEN *)aValue;
            break;
        case SQL_ATTR_ROW_ARRAY_SIZE:
            // Zero is refused as well as negative values: a value with the top bit set turns
            // negative in the signed cast and fails the same test.
            STL_TRY( ( (SQLLEN)sValue > 0 ) || ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aStmt->mArd.mArraySize = sValue;
            break;
        case SQL_ATTR_METADATA_ID:
            STL_TRY( ( ( sValue == SQL_FALSE ) || ( sValue == SQL_TRUE ) ) ||
                     ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            aStmt->mMetadataId = (stlInt8)sValue;
            break;
        case SQL_ATTR_AUTOTRACE:
            // The test relies on the autotrace constants being consecutive from SQL_AUTOTRACE_OFF
            // to SQL_AUTOTRACE_TRACEONLY; a new mode outside that span needs the bounds moved.
            STL_TRY( ( ( sValue >= SQL_AUTOTRACE_OFF ) && ( sValue <= SQL_AUTOTRACE_TRACEONLY ) ) ||
                     ( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS ) );
            STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_AUTOTRACE, (stlInt32)sValue, aErrorStack )
                     == STL_SUCCESS );
            aStmt->mAutoTrace = (stlInt16)sValue;
            break;
        case SQL_ATTR_ATOMIC_EXECUTION:
            STL_TRY( zlsSetAtomicExecution( aStmt, sValue, aErrorStack ) == STL_SUCCESS );
            break;
        case SQL_ATTR_PREFETCH_ROWS:
            // Neither checked nor sent. Setting a sensitive or unspecified sensitivity afterwards
            // replaces it with the row array size, so the later of the two calls decides.
            aStmt->mPrefetchRows = (stlInt32)sValue;
            break;
        case SQL_ATTR_CURSOR_SCROLLABLE:
            // What is sent depends on the current cursor type as well as on the value.
            // Non-scrollable goes out as 1 for every type from 0 to 4, and scrollable as 2 for
            // types 1 to 4. For type 0, forward-only, a request for scrollable still sends 1 and
            // adds a warning.
            if( ( sValue == SQL_NONSCROLLABLE ) &&
                ( aStmt->mCursorType >= 0 ) && ( aStmt->mCursorType <= 4 ) )
            {
                STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SCROLLABLE, 1, aErrorStack ) == STL_SUCCESS );
            }
            else if( ( sValue == SQL_SCROLLABLE ) &&
                     ( aStmt->mCursorType > 0 ) && ( aStmt->mCursorType <= 4 ) )
            {
                STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SCROLLABLE, 2, aErrorStack ) == STL_SUCCESS );
            }
            else if( ( sValue == SQL_SCROLLABLE ) && ( aStmt->mCursorType == 0 ) )
            {
                /* a forward-only cursor stays not scrollable on the server */
                STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_SCROLLABLE, 1, aErrorStack ) == STL_SUCCESS );
                zlsPushOptionValueChanged( aWithInfo, aErrorStack );
            }
            else
            {
                STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
            }
            aStmt->mScrollable = (stlInt8)sValue;
            break;
        case SQL_ATTR_CURSOR_SENSITIVITY:
            // The helper may also reset mPrefetchRows; mSensitivity itself is stored only after
            // the server's consent.
            STL_TRY( zlsSendSensitivity( aStmt, sValue, aErrorStack ) == STL_SUCCESS );
            aStmt->mSensitivity = (stlInt8)sValue;
            break;
        case SQL_ATTR_CURSOR_HOLDABLE:
            // Holdable is 1 on the server and non-holdable is 2. A stored -1 means that the
            // application never chose, and is not a value this switch accepts.
            switch( sValue )
            {
                case SQL_NONHOLDABLE:
                    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_HOLDABILITY, 2, aErrorStack ) == STL_SUCCESS );
                    break;
                case SQL_HOLDABLE:
                    STL_TRY( zlsSendAttr( aStmt, ZLS_SERVER_ATTR_HOLDABILITY, 1, aErrorStack ) == STL_SUCCESS );
                    break;
                default:
                    STL_TRY( zlsPushInvalidValue( aErrorStack ) == STL_SUCCESS );
                    break;
            }
            aStmt->mHoldability = (stlInt8)sValue;
            break;
        default:
            // An unknown attribute takes STL_THROW to reach the block that pushes the error.
            // Failures found by STL_TRY go straight to STL_FINISH instead, since the step that
            // failed has reported them, and a second record would mislead.
            STL_THROW( RAMP_ERR_INVALID_ATTRIBUTE );
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLS_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// A null buffer turns the read into a successful no-op. The type argument fixes how many bytes are
// written, so it has to match what the application passes for that attribute: a wider type would
// overrun a smaller variable.
#define ZLS_WRITE( aType, aValueExpr )                     \
    do {                                                   \
        if( aValue != NULL )                               \
        {                                                  \
            *(aType *)aValue = (aType)( aValueExpr );      \
        }                                                  \
    } while( 0 )

// Most cases only copy a stored field. aBufferLength and aStringLength matter for the plan text
// alone; for fixed-size values the length is not written, even when the pointer is given.
stlStatus zlsGetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack )
{
    stlInt64 sTimeout = 0;
    stlInt32 sLength = 0;

    switch( aAttribute )
    {
        case SQL_ATTR_QUERY_TIMEOUT:
            // -1 is the mark zlsAlloc leaves for a timeout nobody has set or read. The server is
            // asked once and the answer is kept, so later reads cost no request until the
            // attribute is set anew.
            if( aStmt->mQueryTimeout == -1 )
            {
                STL_TRY( zlcsGetAttr( aStmt->mDbc, aStmt, ZLS_SERVER_ATTR_QUERY_TIMEOUT,
                                      &sTimeout, 0, NULL, aErrorStack ) == STL_SUCCESS );
                aStmt->mQueryTimeout = (stlInt32)sTimeout;
            }
            ZLS_WRITE( SQLULEN, aStmt->mQueryTimeout );
            break;
        case SQL_ATTR_MAX_ROWS:
            ZLS_WRITE( SQLULEN, aStmt->mMaxRows );
            break;
        case SQL_ATTR_ROW_BIND_TYPE:
            ZLS_WRITE( SQLULEN, aStmt->mArd.mBindType );
            break;
        case SQL_ATTR_CURSOR_TYPE:
            ZLS_WRITE( SQLULEN, aStmt->mCursorType );
            break;
        case SQL_ATTR_CONCURRENCY:
            // Zero means that the application never set a concurrency, which is reported as the
            // ODBC default, read-only. The field itself stays zero, and by that zlsFailover knows
            // there is nothing to apply again.
            ZLS_WRITE( SQLULEN, ( aStmt->mConcurrency == 0 ) ? SQL_CONCUR_READ_ONLY : aStmt->mConcurrency );
            break;
        case SQL_ROWSET_SIZE:
            ZLS_WRITE( SQLULEN, aStmt->mRowsetSize );
            break;
        case SQL_ATTR_ROW_NUMBER:
            ZLS_WRITE( SQLULEN, aStmt->mCurrentRow );
            break;
        case SQL_ATTR_PARAM_BIND_OFFSET_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mApd.mBindOffsetPtr );
            break;
        case SQL_ATTR_PARAM_BIND_TYPE:
            ZLS_WRITE( SQLULEN, aStmt->mApd.mBindType );
            break;
        case SQL_ATTR_PARAM_OPERATION_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mApd.mArrayStatusPtr );
            break;
        case SQL_ATTR_PARAM_STATUS_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mIpd.mArrayStatusPtr );
            break;
        case SQL_ATTR_PARAMS_PROCESSED_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mIpd.mRowsProcessedPtr );
            break;
        case SQL_ATTR_PARAMSET_SIZE:
            ZLS_WRITE( SQLULEN, aStmt->mApd.mArraySize );
            break;
        case SQL_ATTR_ROW_BIND_OFFSET_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mArd.mBindOffsetPtr );
            break;
        case SQL_ATTR_ROW_STATUS_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mIrd.mArrayStatusPtr );
            break;
        case SQL_ATTR_ROWS_FETCHED_PTR:
            ZLS_WRITE( SQLPOINTER, aStmt->mIrd.mRowsProcessedPtr );
            break;
        case SQL_ATTR_ROW_ARRAY_SIZE:
            ZLS_WRITE( SQLULEN, aStmt->mArd.mArraySize );
            break;
        case SQL_ATTR_APP_ROW_DESC:
            // The descriptors are embedded in the statement, so the handle given out is an address
            // inside it and becomes invalid when zlsFree releases the statement.
            ZLS_WRITE( SQLHDESC, &aStmt->mArd );
            break;
        case SQL_ATTR_APP_PARAM_DESC:
            ZLS_WRITE( SQLHDESC, &aStmt->mApd );
            break;
        case SQL_ATTR_IMP_ROW_DESC:
            ZLS_WRITE( SQLHDESC, &aStmt->mIrd );
            break;
        case SQL_ATTR_IMP_PARAM_DESC:
            ZLS_WRITE( SQLHDESC, &aStmt->mIpd );
            break;
        case SQL_ATTR_METADATA_ID:
            ZLS_WRITE( SQLULEN, ( aStmt->mMetadataId == SQL_TRUE ) ? SQL_TRUE : SQL_FALSE );
            break;
        case SQL_ATTR_AUTOTRACE:
            // Written as a SQLSMALLINT, like atomic execution below and unlike the SQLULEN used
            // for the other integer attributes. The application must supply a variable of that
            // size, since the upper bytes of a larger one are not touched.
            ZLS_WRITE( SQLSMALLINT, aStmt->mAutoTrace );
            break;
        case SQL_ATTR_EXPLAIN_PLAN_TEXT:
            // The text goes directly into the application's buffer, in the form the server layer
            // delivers it; zlsGetAttrW is the path for a UTF-16 result.
            STL_TRY( zlcsGetAttr( aStmt->mDbc, aStmt, ZLS_SERVER_ATTR_EXPLAIN_PLAN_TEXT,
                                  aValue, aBufferLength, &sLength, aErrorStack ) == STL_SUCCESS );
            if( aStringLength != NULL )
            {
                *aStringLength = sLength;
            }
            break;
        case SQL_ATTR_ATOMIC_EXECUTION:
            ZLS_WRITE( SQLSMALLINT, aStmt->mAtomicExecution );
            break;
        case SQL_ATTR_PREFETCH_ROWS:
            ZLS_WRITE( SQLULEN, aStmt->mPrefetchRows );
            break;
        case SQL_ATTR_CURSOR_SCROLLABLE:
            ZLS_WRITE( SQLULEN, aStmt->mScrollable );
            break;
        case SQL_ATTR_CURSOR_SENSITIVITY:
            ZLS_WRITE( SQLULEN, aStmt->mSensitivity );
            break;
        case SQL_ATTR_CURSOR_HOLDABLE:
            // An unset holdability (-1) is shown as holdable without being stored, so the field
            // still tells an explicit choice from the default.
            ZLS_WRITE( SQLULEN, ( aStmt->mHoldability == -1 ) ? SQL_HOLDABLE : aStmt->mHoldability );
            break;
        default:
            STL_THROW( RAMP_ERR_INVALID_ATTRIBUTE );
            break;
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_ATTRIBUTE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZLE_ERRCODE_INVALID_ATTRIBUTE_OPTION_IDENTIFIER,
                      ZLS_DETAIL_INVALID_ATTRIBUTE,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * The plan text comes back as UTF-16: measured first, then read whole into
 * the call's region and converted into the application's buffer; a text
 * cut to the buffer leaves its 01004 on the error stack.
 */
stlStatus zlsGetAttrW( zlsStmt       * aStmt,
                       SQLINTEGER      aAttribute,
                       SQLPOINTER      aValue,
                       SQLINTEGER      aBufferLength,
                       SQLINTEGER    * aStringLength,
                       stlErrorStack * aErrorStack )
{
    stlInt32   sLength = 0;
    stlChar  * sText = NULL;
    stlInt64   sUnits = 0;
    stlBool    sTruncated = STL_FALSE;

    if( aAttribute != SQL_ATTR_EXPLAIN_PLAN_TEXT )
    {
        return zlsGetAttr( aStmt, aAttribute, aValue, aBufferLength, aStringLength, aErrorStack );
    }

    // The first request passes no buffer and only obtains the length, from which the allocation
    // below is sized.
    STL_TRY( zlcsGetAttr( aStmt->mDbc, aStmt, ZLS_SERVER_ATTR_EXPLAIN_PLAN_TEXT,
                          NULL, 0, &sLength, aErrorStack ) == STL_SUCCESS );
    // Bounds the length before one is added for the terminator, so that neither a negative length
    // nor one past the region's limit reaches the allocator.
    STL_TRY( ( sLength >= 0 ) && ( sLength < STL_REGION_MAX_ALLOC_SIZE ) );

    STL_TRY( stlAllocRegionMem( &aStmt->mRegionMem, sLength + 1, (void **)&sText, aErrorStack ) == STL_SUCCESS );
    // The extra byte stays zero behind the text, so sText ends in a terminator for the conversion.
    stlMemset( sText, 0, sLength + 1 );

    STL_TRY( zlcsGetAttr( aStmt->mDbc, aStmt, ZLS_SERVER_ATTR_EXPLAIN_PLAN_TEXT,
                          sText, sLength + 1, &sLength, aErrorStack ) == STL_SUCCESS );

    // ODBC gives aBufferLength in bytes, while the conversion counts two-byte units: a buffer of
    // 100 bytes offers 50 units. A cut text still counts as success here.
    STL_TRY( zlvWidenAnswer( aStmt->mDbc->mClientCharset, sText, (SQLWCHAR *)aValue, aBufferLength / 2,
                             ZLV_DETAIL_TEXT_TRUNCATED, &sUnits, &sTruncated, aErrorStack ) == STL_SUCCESS );

    if( aStringLength != NULL )
    {
        *aStringLength = (SQLINTEGER)( 2 * sUnits );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
