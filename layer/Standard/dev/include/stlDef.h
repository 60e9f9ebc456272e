/*
 * stlDef.h: scalar types, status codes and the control-flow macros that
 * every layer's functions are written with.
 */
#ifndef _STL_DEF_H_
#define _STL_DEF_H_ 1

#include <cstddef>
#include <cstdint>
#include <cstdarg>
#include <sys/types.h>

typedef char           stlChar;
typedef int8_t         stlInt8;
typedef uint8_t        stlUInt8;
typedef int16_t        stlInt16;
typedef uint16_t       stlUInt16;
typedef int32_t        stlInt32;
typedef uint32_t       stlUInt32;
typedef int64_t        stlInt64;
typedef uint64_t       stlUInt64;
typedef float          stlFloat32;
typedef double         stlFloat64;
typedef size_t         stlSize;
typedef ssize_t        stlSsize;
typedef intptr_t       stlVarInt;
typedef uintptr_t      stlVarUInt;
typedef unsigned char  stlBool;

#define STL_TRUE   ((stlBool)1)
#define STL_FALSE  ((stlBool)0)

typedef stlInt32 stlStatus;

#define STL_SUCCESS  ((stlStatus)0)
#define STL_FAILURE  ((stlStatus)1)

#define STL_INT8_MIN    INT8_MIN
#define STL_INT8_MAX    INT8_MAX
#define STL_UINT8_MAX   UINT8_MAX
#define STL_INT16_MIN   INT16_MIN
#define STL_INT16_MAX   INT16_MAX
#define STL_UINT16_MAX  UINT16_MAX
#define STL_INT32_MIN   INT32_MIN
#define STL_INT32_MAX   INT32_MAX
#define STL_UINT32_MAX  UINT32_MAX
#define STL_INT64_MIN   INT64_MIN
#define STL_INT64_MAX   INT64_MAX
#define STL_UINT64_MAX  UINT64_MAX

#define STL_INT64_C( aValue )   INT64_C( aValue )
#define STL_UINT64_C( aValue )  UINT64_C( aValue )

#define STL_EXPECT_TRUE( aExpr )   __builtin_expect( !!(aExpr), 1 )
#define STL_EXPECT_FALSE( aExpr )  __builtin_expect( !!(aExpr), 0 )

#define STL_SIZEOF( aType )  ( (stlInt64)sizeof( aType ) )
#define STL_OFFSETOF( aType, aMember )  offsetof( aType, aMember )
#define STL_ARRAY_SIZE( aArray )  ( (stlInt64)( sizeof( aArray ) / sizeof( ( aArray )[0] ) ) )

/* Sizes of the region and dynamic allocators are kept 8-byte aligned. */
#define STL_ALIGN_DEFAULT( aSize )  ( ( (aSize) + 7 ) & ~( (stlInt64)7 ) )
#define STL_ALIGN( aSize, aAlign )  ( ( (aSize) + ( (aAlign) - 1 ) ) & ~( (stlInt64)(aAlign) - 1 ) )

#define STL_MIN( aA, aB )  ( ( (aA) < (aB) ) ? (aA) : (aB) )
#define STL_MAX( aA, aB )  ( ( (aA) > (aB) ) ? (aA) : (aB) )

#define STL_PRINTF_FORMAT( aFormatIdx, aFirstArg ) \
    __attribute__(( format( printf, aFormatIdx, aFirstArg ) ))

/*
 * Status-return control flow.  A function body reads:
 *
 *     STL_TRY_THROW( aSize >= 0, RAMP_ERR_INVALID_ARGUMENT );
 *     STL_TRY( stlSomething( ..., aErrorStack ) == STL_SUCCESS );
 *     return STL_SUCCESS;
 *
 *     STL_CATCH( RAMP_ERR_INVALID_ARGUMENT )
 *     {
 *         stlPushError( ... );
 *     }
 *     STL_FINISH;
 *     return STL_FAILURE;
 *
 * STL_TRY jumps to STL_FINISH, STL_TRY_THROW to the named STL_CATCH; a
 * catch block falls through to STL_FINISH.  Locals must be declared before
 * the first jump (C++ forbids jumping over initialisations).
 */
#define STL_TRY( aExpression )                          \
    do {                                                \
        if( STL_EXPECT_FALSE( !(aExpression) ) )        \
        {                                               \
            goto STL_FINISH_LABEL;                      \
        }                                               \
    } while( 0 )

#define STL_TRY_THROW( aExpression, aLabel )            \
    do {                                                \
        if( STL_EXPECT_FALSE( !(aExpression) ) )        \
        {                                               \
            goto aLabel;                                \
        }                                               \
    } while( 0 )

#define STL_THROW( aLabel )  goto aLabel

#define STL_CATCH( aLabel )                             \
    goto STL_FINISH_LABEL;                              \
    aLabel:

#define STL_RAMP( aLabel )  aLabel: __attribute__(( unused ));

#define STL_FINISH  STL_FINISH_LABEL: __attribute__(( unused ));

#define STL_IGNORE( aExpression )  ( (void)(aExpression) )

#endif /* _STL_DEF_H_ */
