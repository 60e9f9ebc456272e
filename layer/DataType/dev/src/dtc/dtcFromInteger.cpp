/*
 * dtcFromInteger.cpp: casts from NATIVE_INTEGER.
 */
#include <dtc.h>

// Routes casts from a native integer. Narrowing to small integer and widening to big integer take
// the same path, dtcIntegerCast, as do the real, double, text and interval targets, with the type
// code choosing between them. For a numeric target that code is looked up from aResult. Only the
// same-type cast bypasses the conversion, copying with DTL_NATIVE_INTEGER_SIZE as the expected
// size.
DTC_DEFINE_CAST( IntegerToSmallInt,
                 dtcIntegerCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToInteger,
                 dtcCopyFixed( sSource, DTL_NATIVE_INTEGER_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( IntegerToBigInt,
                 dtcIntegerCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToReal,
                 dtcIntegerCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToDouble,
                 dtcIntegerCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToNumeric,
                 dtcIntegerCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToChar,
                 dtcIntegerCast( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToVarchar,
                 dtcIntegerCast( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToLongvarchar,
                 dtcIntegerCast( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToIntervalYearToMonth,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( IntegerToIntervalDayToSecond,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
