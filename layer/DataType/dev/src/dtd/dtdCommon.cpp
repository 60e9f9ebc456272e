/*
 * dtdCommon.cpp: the per-type operation tables, the fillers of missing
 * operations and helpers every type uses.
 */
#include <dtd.h>
#include <dtdDateTime.h>

// Selects the function that carries out an operation for a data type, and supplies the small
// helpers those functions share. Each operation has a table of function pointers indexed by type,
// and the wide-character tables add the encoding as a second index. A type that lacks an operation
// gets a filler that pushes a not-implemented error and fails, so callers can call through a slot
// without testing for NULL. The helpers below the tables measure text, check value lengths, cut
// output to a buffer and reverse bytes. The tables are writable globals, but nothing here changes
// them.
#define DTD_PUSH_NOT_APPLICABLE( aName )                                  \
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_NOT_IMPLEMENTED,     \
                  NULL, aErrorStack, aName "()" )

/*
 * Fillers.  Each names itself in the message so a caller can tell which
 * operation the type lacks.
 */
DTD_DECLARE_GET_LENGTH( dtdNotApplicableGetLength )
{
    (void)aPrecision; (void)aStringUnit; (void)aBufferSize; (void)aVectorFunc; (void)aVectorArg;
    // The macro joins the name with "()" at compile time, so the argument must be a string
    // literal. It also uses the aErrorStack parameter of the function around it.
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableGetLength" );
    return STL_FAILURE;
}

// Reached for DECIMAL, CLOB and BLOB. *aBufferSize is left unset, so a caller must look at the
// status before using it.
DTD_DECLARE_GET_LENGTH_FROM_STRING( dtdNotApplicableGetLengthFromString )
{
    (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aString; (void)aStringLength;
    (void)aBufferSize; (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableGetLengthFromString" );
    return STL_FAILURE;
}

// Fails whatever the integer is: the lack belongs to the type, not to the value, so another value
// will not help.
DTD_DECLARE_GET_LENGTH_FROM_INTEGER( dtdNotApplicableGetLengthFromInteger )
{
    (void)aPrecision; (void)aScale; (void)aInteger; (void)aBufferSize;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableGetLengthFromInteger" );
    return STL_FAILURE;
}

// Also fills the BOOLEAN and INTERVAL slots, which do have an integer counterpart.
DTD_DECLARE_GET_LENGTH_FROM_REAL( dtdNotApplicableGetLengthFromReal )
{
    (void)aReal; (void)aPrecision; (void)aScale; (void)aBufferSize;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableGetLengthFromReal" );
    return STL_FAILURE;
}

// Neither aValue nor *aSuccessWithInfo is written, while the BOOLEAN and CHARACTER setters clear
// that flag at once. After a failure here the flag means nothing.
DTL_DECLARE_SET_FROM_STRING( dtdNotApplicableSetValueFromString )
{
    (void)aString; (void)aStringLength; (void)aPrecision; (void)aScale; (void)aStringUnit;
    (void)aIntervalIndicator; (void)aAvailableSize; (void)aValue; (void)aSuccessWithInfo;
    (void)aSourceVectorFunc; (void)aSourceVectorArg; (void)aDestVectorFunc; (void)aDestVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableSetValueFromString" );
    return STL_FAILURE;
}

// Has the same parameters as the real setters, though it uses only the error stack, because all
// functions in one table must share one signature.
DTL_DECLARE_SET_FROM_INTEGER( dtdNotApplicableSetValueFromInteger )
{
    (void)aInteger; (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aAvailableSize; (void)aValue; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableSetValueFromInteger" );
    return STL_FAILURE;
}

// Stands in for BOOLEAN, the date and time types, the intervals, the binary types and the others
// without a conversion from a floating-point number.
DTL_DECLARE_SET_FROM_REAL( dtdNotApplicableSetValueFromReal )
{
    (void)aReal; (void)aPrecision; (void)aScale; (void)aStringUnit; (void)aIntervalIndicator;
    (void)aAvailableSize; (void)aValue; (void)aSuccessWithInfo; (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableSetValueFromReal" );
    return STL_FAILURE;
}

// Not to be confused with functions such as dtdCharReverseByteOrder, which succeed without doing
// anything: those types need no swap, while the types given this filler do not support the
// operation.
DTD_DECLARE_REVERSE_BYTE_ORDER( dtdNotApplicableReverseByteOrder )
{
    (void)aValue; (void)aIsSameEndian;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableReverseByteOrder" );
    return STL_FAILURE;
}

// Serves both dtdToStringFuncList and dtdToStringForAvailableSizeFuncList, so its message does not
// tell which of the two tables was used.
DTD_DECLARE_TO_STRING( dtdNotApplicableToString )
{
    (void)aValue; (void)aPrecision; (void)aScale; (void)aAvailableSize; (void)aBuffer;
    (void)aLength; (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableToString" );
    return STL_FAILURE;
}

// Fills 20 of the 25 typed literal slots; only the five date and time types have a function of
// their own.
DTD_DECLARE_SET_FROM_TYPED_LITERAL( dtdNotApplicableSetValueFromTypedLiteral )
{
    (void)aString; (void)aStringLength; (void)aPrecision; (void)aValue;
    (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableSetValueFromTypedLiteral" );
    return STL_FAILURE;
}

// The same filler covers every encoding column, so the message names the operation but not the
// encoding asked for.
DTD_DECLARE_SET_FROM_WCHAR_STRING( dtdNotApplicableSetValueFromWCharString )
{
    (void)aString; (void)aStringLength; (void)aPrecision; (void)aScale; (void)aStringUnit;
    (void)aIntervalIndicator; (void)aAvailableSize; (void)aValue; (void)aSuccessWithInfo;
    (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableSetValueFromWCharString" );
    return STL_FAILURE;
}

// Shares its signature with dtdNotApplicableToString but is kept apart so that the error names the
// wide-character operation.
DTD_DECLARE_TO_STRING( dtdNotApplicableToWCharString )
{
    (void)aValue; (void)aPrecision; (void)aScale; (void)aAvailableSize; (void)aBuffer;
    (void)aLength; (void)aVectorFunc; (void)aVectorArg;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableToWCharString" );
    return STL_FAILURE;
}

// Used only for the encoding slot that means no wide encoding.
DTD_DECLARE_WCHAR_FROM_BINARY( dtdNotApplicableGetWCharStringFromBinaryString )
{
    (void)aBinary; (void)aBinaryLength; (void)aAvailableSize; (void)aBuffer; (void)aLength;
    DTD_PUSH_NOT_APPLICABLE( "dtdNotApplicableGetWCharStringFromBinaryString" );
    return STL_FAILURE;
}

/*
 * Operation tables, one slot per type in type order; a type without the
 * operation has the filler in its slot.
 */
dtdGetLengthFunc dtdGetLengthFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanGetLength,
    dtdSmallIntGetLength,
    dtdIntegerGetLength,
    dtdBigIntGetLength,
    dtdRealGetLength,
    dtdDoubleGetLength,
    dtdFloatGetLength,
    dtdNumericGetLength,
    dtdNotApplicableGetLength,              /* DECIMAL */
    dtdCharGetLength,
    dtdVarcharGetLength,
    dtdLongvarcharGetLength,
    dtdNotApplicableGetLength,              /* CLOB */
    dtdBinaryGetLength,
    dtdVarbinaryGetLength,
    dtdLongvarbinaryGetLength,
    dtdNotApplicableGetLength,              /* BLOB */
    dtdDateGetLength,
    dtdTimeGetLength,
    dtdTimestampGetLength,
    dtdTimeTzGetLength,
    dtdTimestampTzGetLength,
    dtdIntervalYearToMonthGetLength,
    dtdIntervalDayToSecondGetLength,
    dtdRowIdGetLength
};

// Only DECIMAL, CLOB and BLOB have the filler. The position in the list is the only link between a
// type and its function, so a new type must go into the same place in every table. Leaving out an
// entry still compiles: later entries move up by one and the last slot becomes NULL.
dtdGetLengthFromStringFunc dtdGetLengthFromStringFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanGetLengthFromString,
    dtdSmallIntGetLengthFromString,
    dtdIntegerGetLengthFromString,
    dtdBigIntGetLengthFromString,
    dtdRealGetLengthFromString,
    dtdDoubleGetLengthFromString,
    dtdFloatGetLengthFromString,
    dtdNumericGetLengthFromString,
    dtdNotApplicableGetLengthFromString,    /* DECIMAL */
    dtdCharGetLengthFromString,
    dtdVarcharGetLengthFromString,
    dtdLongvarcharGetLengthFromString,
    dtdNotApplicableGetLengthFromString,    /* CLOB */
    dtdBinaryGetLengthFromString,
    dtdVarbinaryGetLengthFromString,
    dtdLongvarbinaryGetLengthFromString,
    dtdNotApplicableGetLengthFromString,    /* BLOB */
    dtdDateGetLengthFromString,             /* DATE */
    dtdTimeGetLengthFromString,             /* TIME */
    dtdTimestampGetLengthFromString,        /* TIMESTAMP */
    dtdTimeTzGetLengthFromString,           /* TIME WITH TIME ZONE */
    dtdTimestampTzGetLengthFromString,      /* TIMESTAMP WITH TIME ZONE */
    dtdIntervalYearToMonthGetLengthFromString, /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondGetLengthFromString, /* INTERVAL DAY TO SECOND */
    dtdRowIdGetLengthFromString
};

// BOOLEAN, the seven numeric types and the two intervals can be sized from an integer. The
// character types cannot, although dtdSetValueFromIntegerFuncList does store integers as text, so
// the buffer size for that case must come from another source.
dtdGetLengthFromIntegerFunc dtdGetLengthFromIntegerFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanGetLengthFromInteger,
    dtdSmallIntGetLengthFromInteger,
    dtdIntegerGetLengthFromInteger,
    dtdBigIntGetLengthFromInteger,
    dtdRealGetLengthFromInteger,
    dtdDoubleGetLengthFromInteger,
    dtdFloatGetLengthFromInteger,
    dtdNumericGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdNotApplicableGetLengthFromInteger,
    dtdIntervalYearToMonthGetLengthFromInteger, /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondGetLengthFromInteger, /* INTERVAL DAY TO SECOND */
    dtdNotApplicableGetLengthFromInteger
};

// Narrower than the integer table: just the seven numeric types from SMALLINT to NUMERIC, slots 1
// to 7, have an entry.
dtdGetLengthFromRealFunc dtdGetLengthFromRealFuncList[DTL_TYPE_MAX] =
{
    dtdNotApplicableGetLengthFromReal,
    dtdSmallIntGetLengthFromReal,
    dtdIntegerGetLengthFromReal,
    dtdBigIntGetLengthFromReal,
    dtdRealGetLengthFromReal,
    dtdDoubleGetLengthFromReal,
    dtdFloatGetLengthFromReal,
    dtdNumericGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal,
    dtdNotApplicableGetLengthFromReal
};

// Supports the same types as dtdGetLengthFromStringFuncList, so a type that can be sized from text
// can also be stored from it. The CHARACTER slot holds the blank-padding setter; the
// WithoutPaddNull setters are in none of these tables and are called by name.
dtdSetValueFromStringFunc dtdSetValueFromStringFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanSetValueFromString,
    dtdSmallIntSetValueFromString,
    dtdIntegerSetValueFromString,
    dtdBigIntSetValueFromString,
    dtdRealSetValueFromString,
    dtdDoubleSetValueFromString,
    dtdFloatSetValueFromString,
    dtdNumericSetValueFromString,
    dtdNotApplicableSetValueFromString,     /* DECIMAL */
    dtdCharSetValueFromString,
    dtdVarcharSetValueFromString,
    dtdLongvarcharSetValueFromString,
    dtdNotApplicableSetValueFromString,     /* CLOB */
    dtdBinarySetValueFromString,
    dtdVarbinarySetValueFromString,
    dtdLongvarbinarySetValueFromString,
    dtdNotApplicableSetValueFromString,     /* BLOB */
    dtdDateSetValueFromString,              /* DATE */
    dtdTimeSetValueFromString,              /* TIME */
    dtdTimestampSetValueFromString,         /* TIMESTAMP */
    dtdTimeTzSetValueFromString,            /* TIME WITH TIME ZONE */
    dtdTimestampTzSetValueFromString,       /* TIMESTAMP WITH TIME ZONE */
    dtdIntervalYearToMonthSetValueFromString, /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondSetValueFromString, /* INTERVAL DAY TO SECOND */
    dtdRowIdSetValueFromString
};

// Compared with the matching length table this one adds CHARACTER and its two varying forms, which
// store the number as text.
dtdSetValueFromIntegerFunc dtdSetValueFromIntegerFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanSetValueFromInteger,
    dtdSmallIntSetValueFromInteger,
    dtdIntegerSetValueFromInteger,
    dtdBigIntSetValueFromInteger,
    dtdRealSetValueFromInteger,
    dtdDoubleSetValueFromInteger,
    dtdFloatSetValueFromInteger,
    dtdNumericSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdCharSetValueFromInteger,
    dtdVarcharSetValueFromInteger,
    dtdLongvarcharSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdNotApplicableSetValueFromInteger,
    dtdIntervalYearToMonthSetValueFromInteger, /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondSetValueFromInteger, /* INTERVAL DAY TO SECOND */
    dtdNotApplicableSetValueFromInteger
};

// Serves the numeric and the character types. BOOLEAN and the intervals accept integers but not
// floating-point numbers, so they have the filler here and a real function in the table above.
dtdSetValueFromRealFunc dtdSetValueFromRealFuncList[DTL_TYPE_MAX] =
{
    dtdNotApplicableSetValueFromReal,
    dtdSmallIntSetValueFromReal,
    dtdIntegerSetValueFromReal,
    dtdBigIntSetValueFromReal,
    dtdRealSetValueFromReal,
    dtdDoubleSetValueFromReal,
    dtdFloatSetValueFromReal,
    dtdNumericSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdCharSetValueFromReal,
    dtdVarcharSetValueFromReal,
    dtdLongvarcharSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal,
    dtdNotApplicableSetValueFromReal
};

// The BOOLEAN and CHARACTER entries do nothing and report success, so a caller can run every
// column of a row through this table without first asking whether its type needs a swap. DECIMAL,
// CLOB and BLOB still fail.
dtdReverseByteOrderFunc dtdReverseByteOrderFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanReverseByteOrder,
    dtdSmallIntReverseByteOrder,
    dtdIntegerReverseByteOrder,
    dtdBigIntReverseByteOrder,
    dtdRealReverseByteOrder,
    dtdDoubleReverseByteOrder,
    dtdNumericReverseByteOrder,             /* FLOAT shares NUMBER's */
    dtdNumericReverseByteOrder,
    dtdNotApplicableReverseByteOrder,       /* DECIMAL */
    dtdCharReverseByteOrder,
    dtdVarcharReverseByteOrder,
    dtdLongvarcharReverseByteOrder,
    dtdNotApplicableReverseByteOrder,       /* CLOB */
    dtdBinaryReverseByteOrder,
    dtdVarbinaryReverseByteOrder,
    dtdLongvarbinaryReverseByteOrder,
    dtdNotApplicableReverseByteOrder,       /* BLOB */
    dtdDateReverseByteOrder,
    dtdTimeReverseByteOrder,
    dtdTimestampReverseByteOrder,
    dtdTimeTzReverseByteOrder,
    dtdTimestampTzReverseByteOrder,
    dtdIntervalYearToMonthReverseByteOrder,
    dtdIntervalDayToSecondReverseByteOrder,
    dtdRowIdReverseByteOrder
};

// FLOAT and NUMERIC share one function here, though they have separate setters, so a change to
// dtdNumericToString affects both types.
dtdToStringFunc dtdToStringFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanToString,
    dtdSmallIntToString,
    dtdIntegerToString,
    dtdBigIntToString,
    dtdRealToString,
    dtdDoubleToString,
    dtdNumericToString,                     /* FLOAT shares NUMBER's */
    dtdNumericToString,
    dtdNotApplicableToString,               /* DECIMAL */
    dtdCharToString,
    dtdVarcharToString,
    dtdLongvarcharToString,
    dtdNotApplicableToString,               /* CLOB */
    dtdBinaryToString,
    dtdVarbinaryToString,
    dtdLongvarbinaryToString,
    dtdNotApplicableToString,               /* BLOB */
    dtdDateToString,                        /* DATE */
    dtdTimeToString,                        /* TIME */
    dtdTimestampToString,                   /* TIMESTAMP */
    dtdTimeTzToString,                      /* TIME WITH TIME ZONE */
    dtdTimestampTzToString,                 /* TIMESTAMP WITH TIME ZONE */
    dtdIntervalYearToMonthToString,         /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondToString,         /* INTERVAL DAY TO SECOND */
    dtdRowIdToString
};

// Has the same function type as dtdToStringFuncList, so the compiler will not notice if the two
// are mixed up. The difference is in the behaviour: for BOOLEAN a buffer of 3 bytes makes the
// plain form fail, while this form returns a cut word and succeeds.
dtdToStringFunc dtdToStringForAvailableSizeFuncList[DTL_TYPE_MAX] =
{
    dtdBooleanToStringForAvailableSize,
    dtdSmallIntToStringForAvailableSize,
    dtdIntegerToStringForAvailableSize,
    dtdBigIntToStringForAvailableSize,
    dtdRealToStringForAvailableSize,
    dtdDoubleToStringForAvailableSize,
    dtdNumericToStringForAvailableSize,     /* FLOAT shares NUMBER's */
    dtdNumericToStringForAvailableSize,
    dtdNotApplicableToString,               /* DECIMAL */
    dtdCharToStringForAvailableSize,
    dtdVarcharToStringForAvailableSize,
    dtdLongvarcharToStringForAvailableSize,
    dtdNotApplicableToString,               /* CLOB */
    dtdBinaryToStringForAvailableSize,
    dtdVarbinaryToStringForAvailableSize,
    dtdLongvarbinaryToStringForAvailableSize,
    dtdNotApplicableToString,               /* BLOB */
    dtdDateToStringForAvailableSize,        /* DATE */
    dtdTimeToStringForAvailableSize,        /* TIME */
    dtdTimestampToStringForAvailableSize,   /* TIMESTAMP */
    dtdTimeTzToStringForAvailableSize,      /* TIME WITH TIME ZONE */
    dtdTimestampTzToStringForAvailableSize, /* TIMESTAMP WITH TIME ZONE */
    dtdIntervalYearToMonthToStringForAvailableSize, /* INTERVAL YEAR TO MONTH */
    dtdIntervalDayToSecondToStringForAvailableSize, /* INTERVAL DAY TO SECOND */
    dtdRowIdToStringForAvailableSize
};

// Seventeen fillers come first, for slots 0 to 16, so that DATE lands in slot 17. The rows hold
// two entries each and carry no type names, so count them when inserting a type. The intervals
// have no typed literal function in this table.
dtdSetValueFromTypedLiteralFunc dtdDateTimeSetValueFromTypedLiteralFuncList[DTL_TYPE_MAX] =
{
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral,
    dtdDateSetValueFromTypedLiteral,            /* DATE .. TIMESTAMP WITH TIME ZONE */
    dtdTimeSetValueFromTypedLiteral,
    dtdTimestampSetValueFromTypedLiteral,
    dtdTimeTzSetValueFromTypedLiteral,
    dtdTimestampTzSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral, dtdNotApplicableSetValueFromTypedLiteral,
    dtdNotApplicableSetValueFromTypedLiteral
};

// Short name that keeps the three encoding columns of a type on one line of the table.
#define DTD_NA_WSET  dtdNotApplicableSetValueFromWCharString

// A flat table with one row per type and one column per encoding, so an entry is at type *
// DTL_UNICODE_MAX + encoding. With three columns, DATE in row 17 starts at 51 and its UTF-16
// setter is at 52. The first column is a filler in every row. The integer types, REAL and DOUBLE
// have no wide setter at all, while FLOAT and NUMERIC do.
dtdSetValueFromWCharStringFunc dtdSetValueFromWCharStringFuncList[DTL_TYPE_MAX * DTL_UNICODE_MAX] =
{
    /* none, UTF-16, UTF-32 */
    DTD_NA_WSET, dtdBooleanSetValueFromUtf16WCharString, dtdBooleanSetValueFromUtf32WCharString,
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* NATIVE_SMALLINT */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* NATIVE_INTEGER */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* NATIVE_BIGINT */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* NATIVE_REAL */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* NATIVE_DOUBLE */
    DTD_NA_WSET, dtdFloatSetValueFromUtf16WCharString, dtdFloatSetValueFromUtf32WCharString,
    DTD_NA_WSET, dtdNumericSetValueFromUtf16WCharString, dtdNumericSetValueFromUtf32WCharString,
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* DECIMAL */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* CHARACTER: through CHARACTER VARYING */
    DTD_NA_WSET, dtdVarcharSetValueFromUtf16WCharString, dtdVarcharSetValueFromUtf32WCharString,
    DTD_NA_WSET, dtdLongvarcharSetValueFromUtf16WCharString, dtdLongvarcharSetValueFromUtf32WCharString,
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* CLOB */
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* BINARY: through BINARY VARYING */
    DTD_NA_WSET, dtdVarbinarySetValueFromUtf16WCharString, dtdVarbinarySetValueFromUtf32WCharString,
    DTD_NA_WSET, dtdLongvarbinarySetValueFromUtf16WCharString, dtdLongvarbinarySetValueFromUtf32WCharString,
    DTD_NA_WSET, DTD_NA_WSET, DTD_NA_WSET,          /* BLOB */
    DTD_NA_WSET, dtdDateSetValueFromUtf16WCharString, dtdDateSetValueFromUtf32WCharString,  /* DATE */
    DTD_NA_WSET, dtdTimeSetValueFromUtf16WCharString, dtdTimeSetValueFromUtf32WCharString,  /* TIME */
    DTD_NA_WSET, dtdTimestampSetValueFromUtf16WCharString, dtdTimestampSetValueFromUtf32WCharString,  /* TIMESTAMP */
    DTD_NA_WSET, dtdTimeTzSetValueFromUtf16WCharString, dtdTimeTzSetValueFromUtf32WCharString,  /* TIME WITH TIME ZONE */
    DTD_NA_WSET, dtdTimestampTzSetValueFromUtf16WCharString, dtdTimestampTzSetValueFromUtf32WCharString,  /* TIMESTAMP WITH TIME ZONE */
    DTD_NA_WSET, dtdIntervalYearToMonthSetValueFromUtf16WCharString, dtdIntervalYearToMonthSetValueFromUtf32WCharString,  /* INTERVAL YEAR TO MONTH */
    DTD_NA_WSET, dtdIntervalDayToSecondSetValueFromUtf16WCharString, dtdIntervalDayToSecondSetValueFromUtf32WCharString,  /* INTERVAL DAY TO SECOND */
    DTD_NA_WSET, dtdRowIdSetValueFromUtf16WCharString, dtdRowIdSetValueFromUtf32WCharString
};

// The counterpart of DTD_NA_WSET for the output table.
#define DTD_NA_WTO  dtdNotApplicableToWCharString

// Laid out like the table above, but the first 17 rows, BOOLEAN to BLOB, are fillers throughout.
// Only the date, time, interval and row id types can be written as wide text this way. Support is
// therefore not symmetric: BOOLEAN can be read from UTF-16 but not written to it through this
// table.
dtdToStringFunc dtdToWCharStringFuncList[DTL_TYPE_MAX * DTL_UNICODE_MAX] =
{
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,   /* BOOLEAN */
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,
    DTD_NA_WTO, DTD_NA_WTO, DTD_NA_WTO,   /* BLOB */
    DTD_NA_WTO, dtdDateToUtf16WCharString, dtdDateToUtf32WCharString,   /* DATE */
    DTD_NA_WTO, dtdTimeToUtf16WCharString, dtdTimeToUtf32WCharString,   /* TIME */
    DTD_NA_WTO, dtdTimestampToUtf16WCharString, dtdTimestampToUtf32WCharString,   /* TIMESTAMP */
    DTD_NA_WTO, dtdTimeTzToUtf16WCharString, dtdTimeTzToUtf32WCharString,   /* TIME WITH TIME ZONE */
    DTD_NA_WTO, dtdTimestampTzToUtf16WCharString, dtdTimestampTzToUtf32WCharString,   /* TIMESTAMP WITH TIME ZONE */
    DTD_NA_WTO, dtdIntervalYearToMonthToUtf16WCharString, dtdIntervalYearToMonthToUtf32WCharString,   /* INTERVAL YEAR TO MONTH */
    DTD_NA_WTO, dtdIntervalDayToSecondToUtf16WCharString, dtdIntervalDayToSecondToUtf32WCharString,   /* INTERVAL DAY TO SECOND */
    DTD_NA_WTO, dtdRowIdToUtf16WCharString, dtdRowIdToUtf32WCharString
};

// Indexed by the encoding alone, in the same order as the columns above, because the input is a
// binary string whatever type it came from.
dtdGetWCharStringFromBinaryStringFunc dtdGetWCharStringFromBinaryStringFuncList[DTL_UNICODE_MAX] =
{
    dtdNotApplicableGetWCharStringFromBinaryString,
    dtdToUtf16WCharStringFromBinaryString,
    dtdToUtf32WCharStringFromBinaryString
};

/*
 * Helpers
 */
void dtdReverseByteOrder( void * aSource, stlInt64 aLength, void * aDest )
{
    stlUInt8 * sSource = (stlUInt8 *)aSource;
    stlUInt8 * sDest   = (stlUInt8 *)aDest;
    stlUInt8   sByte;
    stlInt64   i;

    if( aLength < 2 )
    {
        return;
    }

    // Source and destination must be either the same area or fully apart. With a partial overlap
    // the copying branch would overwrite source bytes it has not read yet.
    if( sSource == sDest )
    {
        // Swaps pairs from the outside in and stops at the middle, since going on would undo the
        // work. For 4 bytes it exchanges 0 with 3 and 1 with 2; for 5 bytes the middle one stays
        // in place.
        for( i = 0; i < aLength / 2; i++ )
        {
            sByte = sSource[i];
            sSource[i] = sSource[aLength - 1 - i];
            sSource[aLength - 1 - i] = sByte;
        }
    }
    else
    {
        for( i = 0; i < aLength; i++ )
        {
            // The source is left unchanged in this branch: bytes 01 02 03 04 arrive in the
            // destination as 04 03 02 01.
            sDest[i] = sSource[aLength - 1 - i];
        }
    }
}

// Lets the error agree with the unit in which the length was declared. Every unit other than
// CHARACTERS gets the string length code, so the unit is not validated here.
stlInt32 dtdLengthErrorCode( dtlStringLengthUnit aStringUnit )
{
    return ( aStringUnit == DTL_STRING_LENGTH_UNIT_CHARACTERS ) ?
        DTL_ERRCODE_CHAR_LENGTH_GREATER : DTL_ERRCODE_STRING_LENGTH_GREATER;
}

// Measures a text in the unit of the target's declared length, so that the result can be compared
// directly with a precision. A text of 3 characters in 7 bytes gives 3 for CHARACTERS and 7 for
// OCTETS. aType does not influence the result; it only supplies the name and limits for the error
// message.
stlStatus dtdGetPrecisionForDestStringUnitLength( dtlDataType           aType,
                                                  const stlChar       * aString,
                                                  stlInt64              aStringLength,
                                                  dtlStringLengthUnit   aStringUnit,
                                                  stlInt64            * aLength,
                                                  dtlFuncVector       * aVectorFunc,
                                                  void                * aVectorArg,
                                                  stlErrorStack       * aErrorStack )
{
    switch( aStringUnit )
    {
        case DTL_STRING_LENGTH_UNIT_CHARACTERS:
            // The character set comes from the caller's function vector, so aVectorFunc must not
            // be NULL for this unit. The OCTETS case does not touch it.
            STL_TRY( dtlGetMbstrlenWithLen( aVectorFunc->mGetCharSetIDFunc( aVectorArg ),
                                            aString,
                                            aStringLength,
                                            aLength,
                                            aVectorFunc,
                                            aVectorArg,
                                            aErrorStack ) == STL_SUCCESS );
            break;
        case DTL_STRING_LENGTH_UNIT_OCTETS:
            *aLength = aStringLength;
            break;
        default:
            // Only this path runs the handler below. A failed character count goes to the common
            // exit without a second error from this function.
            STL_THROW( RAMP_ERR_INVALID_UNIT );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_UNIT )
    {
        // The message shows the unit received beside the smallest and largest unit allowed for
        // aType, which is why the type must be a valid index into both arrays.
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      DTL_ERRCODE_LENGTH_UNIT_OUT_OF_RANGE,
                      NULL,
                      aErrorStack,
                      dtlDataTypeName[aType],
                      aStringUnit,
                      gDataTypeInfoDomain[aType].mMinInfo.mStringLengthUnit,
                      gDataTypeInfoDomain[aType].mMaxInfo.mStringLengthUnit );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// For types whose stored form has one fixed size. Callers run it before they read mValue as that
// type; a null of length 0 fails for any size above 0, so its data pointer is not followed.
stlStatus dtdCheckImageLength( const dtlDataValue * aValue, stlInt64 aSize, stlErrorStack * aErrorStack )
{
    if( aValue->mLength != aSize )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

// The looser check, for values of varying length: anything from 0 up to the buffer size passes,
// including an empty value. It compares only the two sizes and does not look at mValue, and it
// reports a bad length with the same error code as the exact check.
stlStatus dtdCheckValueLength( const dtlDataValue * aValue, stlErrorStack * aErrorStack )
{
    if( ( aValue->mLength < 0 ) || ( aValue->mLength > aValue->mBufferSize ) )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

// Copies as much of the text as fits and returns the number of bytes copied, not the full length;
// a caller that must know about a cut has to compare the result with aTextLength. The cut is made
// by bytes, so it suits text of single-byte characters such as the BOOLEAN words. No terminator is
// written.
stlInt64 dtdCopyCut( const stlChar * aText, stlInt64 aTextLength, stlInt64 aAvailableSize, void * aBuffer )
{
    stlInt64 sLength = STL_MIN( aTextLength, aAvailableSize );

    // The test guards the cast to stlSize, where a negative length would become a huge one. With
    // aAvailableSize at -1 the minimum is -1, nothing is copied, the buffer is not touched and the
    // result is 0.
    if( sLength > 0 )
    {
        stlMemmove( aBuffer, aText, (stlSize)sLength );
    }
    else
    {
        sLength = 0;
    }

    return sLength;
}
