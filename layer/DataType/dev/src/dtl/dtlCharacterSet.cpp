/*
 * dtlCharacterSet.cpp: front-ends of the per-character-set rules.  An id
 * outside 0..3 is refused before it indexes a table.
 */
#include <dts.h>

const stlChar * const gDtlCharacterSetString[DTL_CHARACTERSET_MAX] =
{
    "SQL_ASCII", "UTF8", "UHC", "GB18030"
};

static stlStatus dtlPushInvalidCharacterSet( stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER_SET, NULL, aErrorStack );
    return STL_FAILURE;
}

stlStatus dtlCheckCharacterSet( dtlCharacterSetID aCharacterSet, stlErrorStack * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, DTL_ERRCODE_INVALID_CHARACTER, NULL, aErrorStack );
        return STL_FAILURE;
    }
    return STL_SUCCESS;
}

/* An unknown id answers 1, the smallest size any set has. */
stlInt8 dtlGetMbMaxLength( dtlCharacterSetID aCharacterSet )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return 1;
    }
    return dtsGetMbMaxLengthFuncList[aCharacterSet]();
}

stlStatus dtlGetMbLength( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsGetMbLengthFuncList[aCharacterSet]( aString, aLength, aErrorStack );
}

stlStatus dtlMbStrVerify( dtlCharacterSetID   aCharacterSet,
                          const stlChar     * aString,
                          stlInt64            aAvailableLength,
                          stlInt8           * aLength,
                          stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsMbVerifyFuncList[aCharacterSet]( aString, aAvailableLength, aLength, aErrorStack );
}

stlStatus dtlGetMbstrlenWithLen( dtlCharacterSetID   aCharacterSet,
                                 const stlChar     * aString,
                                 stlInt64            aStringLength,
                                 stlInt64          * aCharacterCount,
                                 dtlFuncVector     * aVectorFunc,
                                 void              * aVectorArg,
                                 stlErrorStack     * aErrorStack )
{
    if( aCharacterSet >= DTL_CHARACTERSET_MAX )
    {
        return dtlPushInvalidCharacterSet( aErrorStack );
    }
    return dtsGetMbstrlenWithLenFuncList[aCharacterSet]( aString, aStringLength, aCharacterCount,
                                                        aVectorFunc, aVectorArg, aErrorStack );
}
