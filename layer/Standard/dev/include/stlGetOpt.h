/*
 * stlGetOpt.h: the command-line option scanner.
 */
#ifndef _STL_GET_OPT_H_
#define _STL_GET_OPT_H_ 1

#include <stlDef.h>
#include <stlError.h>

/*
 * Scanner state: points into the caller's argument vector, copies nothing.
 * The caller may read mIndex to pick up a non-option argument and advance
 * it before scanning on.
 */
typedef struct stlGetOptionState
{
    stlInt32                mArgc;
    const stlChar * const * mArgv;
    stlInt32                mIndex;         /* next argument, starts at 1 */
    stlInt32                mOptionLetter;  /* last letter seen by stlGetOption */
    const stlChar         * mPlace;         /* rest of the current letter cluster */
} stlGetOptionState;

/* One row of a long-option table; a table ends with a row whose id is 0. */
typedef struct stlLongOption
{
    const stlChar * mName;         /* long name, or NULL for a letter-only row */
    stlInt32        mOptionId;     /* the option's letter */
    stlInt32        mHasArgument;  /* 1 when the option takes a value */
    const stlChar * mDescription;  /* help text, not read by the scanner */
} stlLongOption;

stlStatus stlInitGetOption( stlGetOptionState     * aState,
                            stlInt32                aArgc,
                            const stlChar * const * aArgv,
                            stlErrorStack         * aErrorStack );
stlStatus stlGetOptionLong( stlGetOptionState   * aState,
                            const stlLongOption * aOptions,
                            stlChar             * aOptionId,
                            const stlChar      ** aOptionArg,
                            stlErrorStack       * aErrorStack );
stlStatus stlGetOption( stlGetOptionState * aState,
                        const stlChar     * aOptionString,
                        stlChar           * aOptionLetter,
                        const stlChar    ** aOptionArg,
                        stlErrorStack     * aErrorStack );

#endif /* _STL_GET_OPT_H_ */
