/*
 * zlvCNumberToSql.h: what the DOUBLE, FLOAT and NUMERIC families to
 * server values share (zlvCDoubleToSql.cpp).
 */
#ifndef _ZLV_C_NUMBER_TO_SQL_H_
#define _ZLV_C_NUMBER_TO_SQL_H_ 1

#include <zlDef.h>
#include <zlvConvert.h>

/*
 * The BIT and BOOLEAN rule on a number: 0 and 1 are stored; below 0, 2 or
 * more and NaN give 22003; anything else between gives 22001.
 */
stlStatus zlvSetBitFromReal( zlsStmt       * aStmt,
                             stlFloat64      aValue,
                             SQLSMALLINT     aSqlType,
                             zldDescRec    * aIpdRec,
                             dtlDataValue  * aDataValue,
                             stlErrorStack * aErrorStack );

/*
 * A double (aFromFloat: a widened FLOAT) into the SQL type's server
 * value: the target's range test, then the data-type layer's setter.
 */
stlStatus zlvSetRealToSql( zlsStmt       * aStmt,
                           stlFloat64      aValue,
                           stlBool         aFromFloat,
                           SQLSMALLINT     aSqlType,
                           zldDescRec    * aIpdRec,
                           dtlDataValue  * aDataValue,
                           stlErrorStack * aErrorStack );

#endif /* _ZLV_C_NUMBER_TO_SQL_H_ */

/*
 * SQL_NUMERIC_STRUCT helpers (zlvCNumericToSql.cpp).  The struct's own
 * precision and scale are not read: the value is its magnitude times
 * 10^-s, s being the APD record's scale.
 */

/* Sign 0 or 1, APD scale within -128..127, magnitude below 10^38; else 22003. */
stlStatus zlvValidationCNumericWithAPD( const SQL_NUMERIC_STRUCT * aNumeric,
                                        zldDescRec               * aApdRec,
                                        stlErrorStack            * aErrorStack );

/* The integer part of the magnitude at scale aScale; a fraction is dropped, a whole overflow is 22003. */
stlStatus zlvGetUInt128FromCNumeric( const SQL_NUMERIC_STRUCT * aNumeric,
                                     stlUInt128               * aResult,
                                     stlInt32                   aScale,
                                     stlErrorStack            * aErrorStack );

/*
 * "[-]digitsE+e" or "[-]digitsE-e" into aText, no terminator; 1 with a
 * length of 0 when it does not fit aLimit bytes, else 0.
 */
stlInt32 zlvSqlNumericStructToDecimalString( const SQL_NUMERIC_STRUCT * aNumeric,
                                             stlInt64                   aLimit,
                                             stlChar                  * aText,
                                             stlInt64                 * aLength,
                                             stlInt32                   aScale );
