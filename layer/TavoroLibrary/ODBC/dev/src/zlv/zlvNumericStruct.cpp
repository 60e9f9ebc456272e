/*
 * zlvNumericStruct.cpp: filling an application's SQL_NUMERIC_STRUCT from
 * an integer, from seconds with a microsecond fraction, or from text.
 */
#include <zlDef.h>
#include <zlvConvert.h>

stlStatus zlvMakeCNumericFromInteger( zlsStmt            * aStmt,
                                      SQL_NUMERIC_STRUCT * aNumeric,
                                      stlUInt64            aMagnitude,
                                      stlInt16             aScale,
                                      stlUInt8             aPrecision,
                                      stlBool              aIsNegative,
                                      stlErrorStack      * aErrorStack )
{
    (void)aStmt;
    (void)aNumeric;
    (void)aMagnitude;
    (void)aScale;
    (void)aPrecision;
    (void)aIsNegative;

    return zlvPushNotBuilt( "zlvMakeCNumericFromInteger", aErrorStack );
}

stlStatus zlvMakeCNumericFromSecond( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     stlUInt64            aSecond,
                                     stlUInt32            aFraction,
                                     stlInt16             aScale,
                                     stlBool              aIsNegative,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack )
{
    (void)aStmt;
    (void)aNumeric;
    (void)aSecond;
    (void)aFraction;
    (void)aScale;
    (void)aIsNegative;
    (void)aTruncated;

    return zlvPushNotBuilt( "zlvMakeCNumericFromSecond", aErrorStack );
}

stlStatus zlvMakeCNumericFromString( zlsStmt            * aStmt,
                                     SQL_NUMERIC_STRUCT * aNumeric,
                                     const stlChar      * aString,
                                     stlInt32             aLength,
                                     stlUInt8             aPrecision,
                                     stlInt16             aScale,
                                     stlBool            * aTruncated,
                                     stlErrorStack      * aErrorStack )
{
    (void)aStmt;
    (void)aNumeric;
    (void)aString;
    (void)aLength;
    (void)aPrecision;
    (void)aScale;
    (void)aTruncated;

    return zlvPushNotBuilt( "zlvMakeCNumericFromString", aErrorStack );
}

/* Not built yet: 0 tells no estimate. */
stlInt32 zlvGetNumericPrecisionuFromUInt64( stlUInt64 aValue )
{
    (void)aValue;
    return 0;
}

stlInt32 zlvGetNumericPrecision( stlFloat64 aValue )
{
    (void)aValue;
    return 0;
}
