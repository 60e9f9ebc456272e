/*
 * dtcFromBigInt.cpp: casts from NATIVE_BIGINT.
 */
#include <dtc.h>

// Binds each cast whose source is a native big integer to the expression that performs it. All but
// one call dtcIntegerCast, whose first argument names the target type, so those entries differ
// only in that code. The numeric entry gets its code from dtcNumericType( aResult ), so it depends
// on the result value at run time. The same-type cast converts nothing and hands its fixed size to
// dtcCopyFixed.
DTC_DEFINE_CAST( BigIntToSmallInt,
                 dtcIntegerCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToInteger,
                 dtcIntegerCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToBigInt,
                 dtcCopyFixed( sSource, DTL_NATIVE_BIGINT_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( BigIntToReal,
                 dtcIntegerCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToDouble,
                 dtcIntegerCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToNumeric,
                 dtcIntegerCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToChar,
                 dtcIntegerCast( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToVarchar,
                 dtcIntegerCast( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToLongvarchar,
                 dtcIntegerCast( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToIntervalYearToMonth,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( BigIntToIntervalDayToSecond,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
