/*
 * dtlOperCompare.h: the type pairs of the comparison built-ins, one list
 * that both the member definitions and the function table are made from.
 */
#ifndef _DTL_OPER_COMPARE_H_
#define _DTL_OPER_COMPARE_H_ 1

#include <dtlNumeric.h>

/*
 * DTL_COMPARE_PAIRS( aFirst, aShared ): each filled [left][right] slot as
 * ( left type, right type, pair word ); aFirst for the slot that
 * introduces a pair word, aShared for the slots that reuse one.
 */
#define DTL_COMPARE_PAIRS( aFirst, aShared )                                                        \
    aFirst( DTL_TYPE_BOOLEAN, DTL_TYPE_BOOLEAN, BooleanToBoolean )                                  \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_SMALLINT, SmallIntToSmallInt )                \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER, SmallIntToInteger )                  \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_BIGINT, SmallIntToBigInt )                    \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_SMALLINT, IntegerToSmallInt )                  \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_INTEGER, IntegerToInteger )                    \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_BIGINT, IntegerToBigInt )                      \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_SMALLINT, BigIntToSmallInt )                    \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_INTEGER, BigIntToInteger )                      \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_BIGINT, BigIntToBigInt )                        \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_REAL, SmallIntToReal )                        \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_DOUBLE, SmallIntToDouble )                    \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_REAL, IntegerToReal )                          \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_DOUBLE, IntegerToDouble )                      \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_REAL, BigIntToReal )                            \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_DOUBLE, BigIntToDouble )                        \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_SMALLINT, RealToSmallInt )                        \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_INTEGER, RealToInteger )                          \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_BIGINT, RealToBigInt )                            \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_SMALLINT, DoubleToSmallInt )                    \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_INTEGER, DoubleToInteger )                      \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_BIGINT, DoubleToBigInt )                        \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_REAL, RealToReal )                                \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_DOUBLE, RealToDouble )                            \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL, DoubleToReal )                            \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_DOUBLE, DoubleToDouble )                        \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NUMBER, SmallIntToNumeric )                          \
    aShared( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_FLOAT, SmallIntToNumeric )                          \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NUMBER, IntegerToNumeric )                            \
    aShared( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_FLOAT, IntegerToNumeric )                            \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NUMBER, BigIntToNumeric )                              \
    aShared( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_FLOAT, BigIntToNumeric )                              \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NUMBER, RealToNumeric )                                  \
    aShared( DTL_TYPE_NATIVE_REAL, DTL_TYPE_FLOAT, RealToNumeric )                                  \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NUMBER, DoubleToNumeric )                              \
    aShared( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_FLOAT, DoubleToNumeric )                              \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_SMALLINT, NumericToSmallInt )                          \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_SMALLINT, NumericToSmallInt )                          \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_INTEGER, NumericToInteger )                            \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_INTEGER, NumericToInteger )                            \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_BIGINT, NumericToBigInt )                              \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_BIGINT, NumericToBigInt )                              \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_REAL, NumericToReal )                                  \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_REAL, NumericToReal )                                  \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_DOUBLE, NumericToDouble )                              \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_DOUBLE, NumericToDouble )                              \
    aFirst( DTL_TYPE_NUMBER, DTL_TYPE_NUMBER, NumericToNumeric )                                    \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_FLOAT, NumericToNumeric )                                    \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NUMBER, NumericToNumeric )                                    \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_FLOAT, NumericToNumeric )                                     \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_CHAR, FixedLengthChar )                                         \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_VARCHAR, VariableLengthChar )                                \
    aShared( DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, VariableLengthChar )                                  \
    aShared( DTL_TYPE_VARCHAR, DTL_TYPE_CHAR, VariableLengthChar )                                  \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_LONGVARCHAR, CharAndLongvarchar )                               \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR, VarcharAndLongvarchar )                         \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_CHAR, LongvarcharAndChar )                               \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_VARCHAR, LongvarcharAndVarchar )                         \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_LONGVARCHAR, LongvarcharAndLongvarchar )                 \
    aFirst( DTL_TYPE_BINARY, DTL_TYPE_BINARY, FixedLengthBinary )                                   \
    aFirst( DTL_TYPE_VARBINARY, DTL_TYPE_VARBINARY, VariableLengthBinary )                          \
    aShared( DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, VariableLengthBinary )                            \
    aShared( DTL_TYPE_VARBINARY, DTL_TYPE_BINARY, VariableLengthBinary )                            \
    aFirst( DTL_TYPE_BINARY, DTL_TYPE_LONGVARBINARY, BinaryAndLongvarbinary )                       \
    aFirst( DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY, VarbinaryAndLongvarbinary )                 \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_BINARY, LongvarbinaryAndBinary )                       \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_VARBINARY, LongvarbinaryAndVarbinary )                 \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_LONGVARBINARY, LongvarbinaryAndLongvarbinary )         \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_DATE, DateToDate )                                              \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP, DateToTimestamp )                                    \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_DATE, TimestampToDate )                                    \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP, TimestampToTimestamp )                          \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_TIME, TimeToTime )                                              \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_TIME_WITH_TIME_ZONE, TimeTzToTimeTz )            \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,                    \
            TimestampTzToTimestampTz )                                                              \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, IntervalYearToMonth ) \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_INTERVAL_DAY_TO_SECOND, IntervalDayToSecond ) \
    aFirst( DTL_TYPE_ROWID, DTL_TYPE_ROWID, RowIdToRowId )

/* Builds one prototype by pasting the operator word and the pair word after dtlOperIs: Equal with
   SmallIntToNumeric gives dtlOperIsEqualSmallIntToNumeric. The parameter list is the same for
   every name made here, which lets the addresses of the members sit in one table of function
   pointers and be called without knowing the operand types. A definition has to repeat these
   parameter types exactly, since in C++ a different list would declare an overload and leave this
   prototype without a body. The expansion ends in its own semicolon, so uses follow one another
   without punctuation. */
#define DTL_DECLARE_COMPARE_MEMBER( aOpWord, aPair )                                                     \
    stlStatus dtlOperIs##aOpWord##aPair( stlInt32 aArgumentCount, dtlDataValue ** aArguments,            \
                                         dtlDataValue * aResult, dtlDataTypeAttr * aArgumentAttrs,       \
                                         dtlFuncVector * aVectorFunc, void * aVectorArg,                 \
                                         stlErrorStack * aErrorStack );

/* Handler for the slots that introduce a pair word. It turns one entry into six prototypes, one
   per comparison operator; DateToTimestamp yields dtlOperIsEqualDateToTimestamp through
   dtlOperIsGreaterThanEqualDateToTimestamp. The two type arguments are accepted because the list
   passes them, but a prototype needs only the pair word, so they are dropped. The pair word passes
   through this macro before it is pasted, so the preprocessor expands it first: if a pair word
   were ever defined as a macro itself, the function names would change. A new operator needs a
   line here as well as a member for each pair word. */
#define DTL_DECLARE_COMPARE_PAIR( aLeft, aRight, aPair )         \
    DTL_DECLARE_COMPARE_MEMBER( Equal, aPair )                   \
    DTL_DECLARE_COMPARE_MEMBER( NotEqual, aPair )                \
    DTL_DECLARE_COMPARE_MEMBER( LessThan, aPair )                \
    DTL_DECLARE_COMPARE_MEMBER( LessThanEqual, aPair )           \
    DTL_DECLARE_COMPARE_MEMBER( GreaterThan, aPair )             \
    DTL_DECLARE_COMPARE_MEMBER( GreaterThanEqual, aPair )
/* Handler for the slots that reuse a pair word; it expands to nothing. NumericToNumeric shows why:
   it serves four slots, one passed to aFirst and three to aShared, yet it names a single set of
   six functions. Repeating a prototype would be harmless, but an expansion that produces function
   bodies has to skip these slots, or the same function would be defined twice. An expansion that
   fills the function table needs a real handler in both positions, because a shared slot still has
   to hold a pointer. The three parameters stay so that the list can call either handler alike. */
#define DTL_DECLARE_COMPARE_NONE( aLeft, aRight, aPair )

/* Expands the whole list into prototypes at file scope. Of its 78 slots, 61 introduce a pair word
   and 17 share one, so this line declares 61 times 6, or 366, functions. To add a type pair that
   needs its own comparison, add one aFirst entry with a new word and write the six functions; to
   send another pair to functions that exist, add an aShared entry with their word. Using aFirst
   twice for one word would break the expansions that define members. Left and right are separate
   slots, so a mixed pair needs an entry for each order. */
DTL_COMPARE_PAIRS( DTL_DECLARE_COMPARE_PAIR, DTL_DECLARE_COMPARE_NONE )

#endif /* _DTL_OPER_COMPARE_H_ */
