/*
 * dtcFromSmallInt.cpp: casts from NATIVE_SMALLINT.
 */
#include <dtc.h>

// Converts a 16-bit integer to wider integers, floating types, NUMERIC, text and intervals. The
// cast to the same type is a fixed-size copy; each other cast passes the type id of its target to
// the shared dtcIntegerCast. For NUMERIC that id is taken from the result value at run time,
// because FLOAT and NUMBER are served by the same built-in.
DTC_DEFINE_CAST( SmallIntToSmallInt,
                 dtcCopyFixed( sSource, DTL_NATIVE_SMALLINT_SIZE, aResult, aErrorStack ) )
DTC_DEFINE_CAST( SmallIntToInteger,
                 dtcIntegerCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToBigInt,
                 dtcIntegerCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToReal,
                 dtcIntegerCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToDouble,
                 dtcIntegerCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToNumeric,
                 dtcIntegerCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToChar,
                 dtcIntegerCast( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToVarchar,
                 dtcIntegerCast( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToLongvarchar,
                 dtcIntegerCast( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToIntervalYearToMonth,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( SmallIntToIntervalDayToSecond,
                 dtcIntegerCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
