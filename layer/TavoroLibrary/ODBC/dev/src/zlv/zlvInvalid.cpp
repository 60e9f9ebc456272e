/*
 * zlvInvalid.cpp: the placeholders a descriptor record holds until its
 * conversion has been looked up; calling one means no conversion exists.
 */
#include <zlDef.h>
#include <zlv.h>

// Refuses a column fetch without reading the value or writing the target, the indicator or
// aReturn. The casts to void only mark the arguments as unused; the parameter list has to stay
// that of a column conversion, because it is called in the place of one.
stlStatus zlvInvalidSqlToC( zlsStmt           * aStmt,
                            zlcValueBlockNode * aValueBlock,
                            dtlDataValue      * aDataValue,
                            stlInt64          * aOffset,
                            void              * aTargetValuePtr,
                            SQLLEN            * aIndicator,
                            zldDescRec        * aArdRec,
                            zldDescRec        * aIpdRec,
                            SQLRETURN         * aReturn,
                            stlErrorStack     * aErrorStack )
{
    (void)aStmt;
    (void)aValueBlock;
    (void)aDataValue;
    (void)aOffset;
    (void)aTargetValuePtr;
    (void)aIndicator;
    (void)aArdRec;
    (void)aIpdRec;
    (void)aReturn;

    // The detail text names the column side; zlvInvalidCtoSql pushes the same error code with the
    // parameter detail, so the two directions can be told apart.
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION,
                  ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE,
                  aErrorStack );

    // A failure on every call, so the caller must not use the target buffer.
    return STL_FAILURE;
}

// The parameter direction: aDataValue is left as it was, so there is nothing to send after this
// call.
stlStatus zlvInvalidCtoSql( zlsStmt       * aStmt,
                            void          * aParameterValuePtr,
                            SQLLEN        * aIndicator,
                            zldDescRec    * aApdRec,
                            zldDescRec    * aIpdRec,
                            dtlDataValue  * aDataValue,
                            stlBool       * aSuccessWithInfo,
                            stlErrorStack * aErrorStack )
{
    (void)aStmt;
    (void)aParameterValuePtr;
    (void)aIndicator;
    (void)aApdRec;
    (void)aIpdRec;
    (void)aDataValue;
    (void)aSuccessWithInfo;

    // aErrorStack is the only argument used; the reason for the failure reaches the caller through
    // it alone.
    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION,
                  ZLV_DETAIL_PARAM_NOT_CONVERTIBLE,
                  aErrorStack );

    return STL_FAILURE;
}
