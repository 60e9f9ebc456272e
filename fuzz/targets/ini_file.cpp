/*
 * ini_file: any bytes as an ini file; every section and property is walked
 * and looked up again by the name it was read under.
 */
#include <cstring>

#include <fuzzSupport.h>
#include <stlIni.h>

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    // Static, so all inputs reuse one path and the file is removed when the process exits.
    static FuzzScratchFile sFile( "ini" );
    stlErrorStack          sErrorStack;
    stlIni                 sIni;
    stlIniObject         * sObject = NULL;
    stlBool                sFound = STL_FALSE;
    stlChar                sName[STL_INI_PROPERTY_NAME_SIZE];
    stlChar                sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlChar                sAgain[STL_INI_PROPERTY_VALUE_SIZE];

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( stlOpenIni( &sIni, sFile.write( aData, aSize ), &sErrorStack ) != STL_SUCCESS )
    {
        FuzzCheckFailure( STL_FAILURE, &sErrorStack );
        return 0;
    }

    // The call has to succeed whatever the file holds; sFound, not the status, ends the walk.
    FUZZ_CHECK( stlGetFirstIniObject( &sIni, &sObject, &sFound, &sErrorStack ) == STL_SUCCESS );
    while( sFound == STL_TRUE )
    {
        stlIniObject * sByName = NULL;
        stlBool        sNamedFound = STL_FALSE;
        stlBool        sProperty = STL_FALSE;

        // strnlen stops at the array's size, so a name without a NUL fails the check instead of
        // being read past its end.
        FUZZ_CHECK( strnlen( sObject->mName, STL_INI_OBJECT_NAME_SIZE ) < STL_INI_OBJECT_NAME_SIZE );
        // Only the finding is checked, not that sByName equals sObject, so sections sharing a name
        // do not fail here.
        FUZZ_CHECK( stlFindIniObject( &sIni, sObject->mName, &sNamedFound, &sByName, &sErrorStack ) == STL_SUCCESS );
        FUZZ_CHECK( sNamedFound == STL_TRUE );

        /* a section holding a line too long for it fails when its properties are read */
        if( stlGetFirstIniProperty( sObject, sName, sValue, &sProperty, &sErrorStack ) != STL_SUCCESS )
        {
            FUZZ_CHECK( sObject->mBadLineNo > 0 );
            FuzzCheckFailure( STL_FAILURE, &sErrorStack );
            // Skips the property loop, yet the walk still goes on to the next section.
            sProperty = STL_FALSE;
        }
        while( sProperty == STL_TRUE )
        {
            stlBool sValueFound = STL_FALSE;

            FUZZ_CHECK( strnlen( sName, sizeof( sName ) ) < sizeof( sName ) );
            FUZZ_CHECK( strnlen( sValue, sizeof( sValue ) ) < sizeof( sValue ) );
            // Reads into sAgain so that the walk's own sValue stays untouched; the two values are
            // not compared.
            FUZZ_CHECK( stlFindIniProperty( sObject, sName, sAgain, &sValueFound, &sErrorStack ) == STL_SUCCESS );
            FUZZ_CHECK( sValueFound == STL_TRUE );
            // Must succeed: a bad line is accepted only from the first read of a section, never
            // midway.
            FUZZ_CHECK( stlGetNextIniProperty( sObject, sName, sValue, &sProperty, &sErrorStack ) == STL_SUCCESS );
        }
        FUZZ_CHECK( stlGetNextIniObject( &sIni, sObject, &sObject, &sFound, &sErrorStack ) == STL_SUCCESS );
    }

    FUZZ_CHECK( stlCloseIni( &sIni, &sErrorStack ) == STL_SUCCESS );
    return 0;
}
