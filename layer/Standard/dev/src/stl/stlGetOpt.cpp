/*
 * stlGetOpt.cpp: command-line option scanner.
 *
 * Both scanners stop at the first argument that is not an option and report
 * 11003 (end of options) there, so the caller can pick it up through mIndex.
 * Every error leaves the state usable.
 */
#include <cstring>
#include <stl.h>

namespace
{

// Splits a command line into options, keeping its position in a stlGetOptionState that
// stlInitGetOption must fill first. stlGetOptionLong takes one whole argument per call and looks
// it up in a table, while stlGetOption reads single letters and can stop in the middle of an
// argument such as "-abc". For that it keeps mPlace, and this empty string is the mPlace value
// that makes it start on the next argument. mIndex is the position both scanners share.
const stlChar STL_GETOPT_EMPTY[] = "";

stlStatus stlGetOptFail( stlInt32 aErrorCode, stlErrorStack * aErrorStack )
{
    stlPushError( STL_ERROR_LEVEL_ABORT, aErrorCode, NULL, aErrorStack );
    return STL_FAILURE;
}

/* "--" followed by aName, then "=" or the end: returns what follows the name. */
const stlChar * stlMatchLongName( const stlChar * aText, const stlChar * aName )
{
    stlSize sLength = strlen( aName );

    if( strncmp( aText, aName, sLength ) != 0 )
    {
        return NULL;
    }
    // Without this test a name would match any longer one that begins with it: "verbose" must not
    // be accepted for the name "verb".
    if( ( aText[sLength] != '=' ) && ( aText[sLength] != '\0' ) )
    {
        return NULL;
    }
    return aText + sLength;
}

}  // namespace

stlStatus stlInitGetOption( stlGetOptionState     * aState,
                            stlInt32                aArgc,
                            const stlChar * const * aArgv,
                            stlErrorStack         * aErrorStack )
{
    (void)aErrorStack;

    aState->mArgc         = aArgc;
    aState->mArgv         = aArgv;
    // Element 0 is the program's name, so scanning starts at 1.
    aState->mIndex        = 1;
    aState->mOptionLetter = 0;
    aState->mPlace        = STL_GETOPT_EMPTY;

    return STL_SUCCESS;
}

// Accepts "--NAME=value", "--NAME value", "-Xvalue" and "-X value" for options that take a value,
// and "--NAME" or "-X" for the others. Letters cannot be clustered here: "-ab" is invalid when "a"
// takes no value. The table ends at the row whose mOptionId is 0.
stlStatus stlGetOptionLong( stlGetOptionState   * aState,
                            const stlLongOption * aOptions,
                            stlChar             * aOptionId,
                            const stlChar      ** aOptionArg,
                            stlErrorStack       * aErrorStack )
{
    const stlChar       * sArg   = NULL;
    const stlChar       * sRest  = NULL;
    const stlLongOption * sRow   = NULL;

    *aOptionId  = 0;
    *aOptionArg = NULL;

    STL_TRY_THROW( aState->mIndex < aState->mArgc, RAMP_ERR_END );
    sArg = aState->mArgv[aState->mIndex];
    STL_TRY_THROW( ( sArg != NULL ) && ( sArg[0] == '-' ), RAMP_ERR_END );

    // The index moves before the argument is judged, so an invalid option is passed over and the
    // next call goes on behind it. At the end of the options it has not moved.
    aState->mIndex++;

    if( sArg[1] == '-' )
    {
        /* "--" alone names no option */
        STL_TRY_THROW( sArg[2] != '\0', RAMP_ERR_INVALID );

        for( sRow = aOptions; sRow->mOptionId != 0; sRow++ )
        {
            // A row without a long name can be reached only by its letter.
            if( sRow->mName == NULL )
            {
                continue;
            }
            sRest = stlMatchLongName( sArg + 2, sRow->mName );
            if( sRest != NULL )
            {
                break;
            }
        }
        // The search stops on the closing row when nothing matched, so an id of 0 here means an
        // unknown option. Past this test sRest is set.
        STL_TRY_THROW( sRow->mOptionId != 0, RAMP_ERR_INVALID );

        if( sRow->mHasArgument == 1 )
        {
            if( *sRest == '=' )
            {
                *aOptionArg = sRest + 1;
            }
            else
            {
                // The value is the next argument, whatever it looks like, even when it begins with
                // a dash. With no argument left the option is invalid.
                STL_TRY_THROW( aState->mIndex < aState->mArgc, RAMP_ERR_INVALID );
                *aOptionArg = aState->mArgv[aState->mIndex];
                aState->mIndex++;
            }
        }
        else
        {
            /* --NAME=... gives a value to an option that takes none */
            STL_TRY_THROW( *sRest == '\0', RAMP_ERR_INVALID );
        }
    }
    else
    {
        /* a dash alone names no option */
        STL_TRY_THROW( sArg[1] != '\0', RAMP_ERR_INVALID );

        for( sRow = aOptions; sRow->mOptionId != 0; sRow++ )
        {
            if( sRow->mOptionId == (stlInt32)sArg[1] )
            {
                break;
            }
        }
        STL_TRY_THROW( sRow->mOptionId != 0, RAMP_ERR_INVALID );

        if( sRow->mHasArgument == 1 )
        {
            if( sArg[2] != '\0' )
            {
                *aOptionArg = sArg + 2;
            }
            else
            {
                STL_TRY_THROW( aState->mIndex < aState->mArgc, RAMP_ERR_INVALID );
                *aOptionArg = aState->mArgv[aState->mIndex];
                aState->mIndex++;
            }
        }
        else
        {
            STL_TRY_THROW( sArg[2] == '\0', RAMP_ERR_INVALID );
        }
    }

    *aOptionId = (stlChar)sRow->mOptionId;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_END )
    {
        return stlGetOptFail( STL_ERRCODE_EOF, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_INVALID )
    {
        *aOptionArg = NULL;
        return stlGetOptFail( STL_ERRCODE_INVALID_ARGUMENT, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Returns one letter per call. aOptionString lists the accepted letters, each followed by ":" when
// it takes a value. For "ab:" the argument "-abX" gives "a" first, then "b" with the value "X".
stlStatus stlGetOption( stlGetOptionState * aState,
                        const stlChar     * aOptionString,
                        stlChar           * aOptionLetter,
                        const stlChar    ** aOptionArg,
                        stlErrorStack     * aErrorStack )
{
    const stlChar * sArg    = NULL;
    const stlChar * sFound  = NULL;
    stlChar         sLetter = 0;
    stlBool         sLoneDash = STL_FALSE;

    *aOptionArg = NULL;

    // A non-empty mPlace means the last call stopped inside a cluster, and the index still stands
    // on that argument.
    if( *aState->mPlace == '\0' )
    {
        /* not inside a cluster: start the next argument */
        if( ( aState->mIndex >= aState->mArgc ) ||
            ( aState->mArgv[aState->mIndex] == NULL ) ||
            ( aState->mArgv[aState->mIndex][0] != '-' ) )
        {
            *aOptionLetter = (stlChar)aState->mOptionLetter;
            STL_THROW( RAMP_ERR_END );
        }

        sArg = aState->mArgv[aState->mIndex];

        if( sArg[1] == '-' )
        {
            /* "--" ends the options */
            aState->mIndex++;
            *aOptionLetter = (stlChar)aState->mOptionLetter;
            STL_THROW( RAMP_ERR_END );
        }

        if( sArg[1] == '\0' )
        {
            /* a dash alone is read as the letter '-' */
            sLoneDash      = STL_TRUE;
            aState->mPlace = sArg;
        }
        else
        {
            aState->mPlace = sArg + 1;
        }
    }

    sLetter = *aState->mPlace;
    aState->mPlace++;
    aState->mOptionLetter = (stlUInt8)sLetter;
    *aOptionLetter = sLetter;

    // A colon is only a marker in aOptionString, so it must not be found there as a letter.
    sFound = ( sLetter == ':' ) ? NULL : strchr( aOptionString, sLetter );

    if( sFound == NULL )
    {
        if( sLoneDash == STL_TRUE )
        {
            /* the index stays on the dash, as on any non-option argument */
            aState->mPlace = STL_GETOPT_EMPTY;
            STL_THROW( RAMP_ERR_END );
        }
        // The index leaves the argument only after its last letter. An unknown letter in the
        // middle is reported and the next call carries on with the letter after it.
        if( *aState->mPlace == '\0' )
        {
            aState->mIndex++;
        }
        STL_THROW( RAMP_ERR_INVALID );
    }

    if( sFound[1] == ':' )
    {
        if( *aState->mPlace != '\0' )
        {
            *aOptionArg = aState->mPlace;
        }
        else
        {
            // From the option's own argument to the one holding its value. For "-o out" at index 1
            // this gives 2, and the step after the value gives 3; "-oout" takes only that later
            // step.
            aState->mIndex++;
            if( aState->mIndex >= aState->mArgc )
            {
                // The index now equals or exceeds mArgc, so the next call reports the end of the
                // options.
                aState->mPlace = STL_GETOPT_EMPTY;
                STL_THROW( RAMP_ERR_INVALID );
            }
            *aOptionArg = aState->mArgv[aState->mIndex];
        }
        aState->mPlace = STL_GETOPT_EMPTY;
        aState->mIndex++;
    }
    else
    {
        if( *aState->mPlace == '\0' )
        {
            aState->mIndex++;
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_END )
    {
        return stlGetOptFail( STL_ERRCODE_EOF, aErrorStack );
    }
    STL_CATCH( RAMP_ERR_INVALID )
    {
        return stlGetOptFail( STL_ERRCODE_INVALID_ARGUMENT, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
