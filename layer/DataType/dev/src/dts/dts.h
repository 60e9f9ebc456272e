/*
 * dts.h: the per-character-set rules behind the dtl front-ends.
 */
#ifndef _DTS_H_
#define _DTS_H_ 1

#include <dtl.h>

typedef stlStatus (*dtsGetMbLengthFunc)( const stlChar * aString, stlInt8 * aLength, stlErrorStack * aErrorStack );
typedef stlInt8   (*dtsGetMbMaxLengthFunc)( void );
typedef stlStatus (*dtsMbVerifyFunc)( const stlChar * aString,
                                      stlInt64        aAvailableLength,
                                      stlInt8       * aLength,
                                      stlErrorStack * aErrorStack );
typedef stlStatus (*dtsGetMbstrlenWithLenFunc)( const stlChar * aString,
                                                stlInt64        aStringLength,
                                                stlInt64      * aCharacterCount,
                                                dtlFuncVector * aVectorFunc,
                                                void          * aVectorArg,
                                                stlErrorStack * aErrorStack );

extern const dtsGetMbLengthFunc        dtsGetMbLengthFuncList[DTL_CHARACTERSET_MAX];
extern const dtsGetMbMaxLengthFunc     dtsGetMbMaxLengthFuncList[DTL_CHARACTERSET_MAX];
extern const dtsMbVerifyFunc           dtsMbVerifyFuncList[DTL_CHARACTERSET_MAX];
extern const dtsGetMbstrlenWithLenFunc dtsGetMbstrlenWithLenFuncList[DTL_CHARACTERSET_MAX];

#endif /* _DTS_H_ */
