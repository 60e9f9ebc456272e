/*
 * stlVersion.cpp: the layer's release, as a record, as texts and as a symbol.
 */
#include <cstring>
#include <stlMemorys.h>
#include <stlStrings.h>

// The record and the texts below all take the release from these five macros. The symbol
// ____VERSION_3_1_9_24583 spells the same numbers out by hand, so a new release has to rename it
// as well.
#define STL_RELEASE_CODE_NAME  "Corvo"
#define STL_RELEASE_MAJOR      3
#define STL_RELEASE_MINOR      1
#define STL_RELEASE_PATCH      9
#define STL_RELEASE_REVISION   24583

/* Carries the release into the program's symbol table. */
extern "C" void ____VERSION_3_1_9_24583( void )
{
}

void stlGetVersionInfo( stlVersionInfo * aVersionInfo )
{
    memcpy( aVersionInfo->mCodeName, STL_RELEASE_CODE_NAME, STL_VERSION_CODE_NAME_SIZE );
    aVersionInfo->mMajor    = STL_RELEASE_MAJOR;
    aVersionInfo->mMinor    = STL_RELEASE_MINOR;
    aVersionInfo->mPatch    = STL_RELEASE_PATCH;
    aVersionInfo->mRevision = STL_RELEASE_REVISION;
}

// The code name is compared over its full fixed size, not as a string: memcmp does not stop at the
// terminator, so the bytes after it must match too. One differing field is enough for STL_FALSE.
stlBool stlMatchVersion( const stlVersionInfo * aVersionInfo1, const stlVersionInfo * aVersionInfo2 )
{
    return ( ( memcmp( aVersionInfo1->mCodeName, aVersionInfo2->mCodeName, STL_VERSION_CODE_NAME_SIZE ) == 0 ) &&
             ( aVersionInfo1->mMajor == aVersionInfo2->mMajor ) &&
             ( aVersionInfo1->mMinor == aVersionInfo2->mMinor ) &&
             ( aVersionInfo1->mPatch == aVersionInfo2->mPatch ) &&
             ( aVersionInfo1->mRevision == aVersionInfo2->mRevision ) ) ? STL_TRUE : STL_FALSE;
}

// Gives "Release Corvo.3.1.9 revision(24583)", bounded by aSize.
void stlGetVersionString( stlChar * aBuffer, stlInt32 aSize )
{
    // With no room at all the buffer stays unwritten, without even a terminator.
    if( aSize <= 0 )
    {
        return;
    }
    (void)stlSnprintf( aBuffer,
                       aSize,
                       "Release %s.%d.%d.%d revision(%d)",
                       STL_RELEASE_CODE_NAME,
                       STL_RELEASE_MAJOR,
                       STL_RELEASE_MINOR,
                       STL_RELEASE_PATCH,
                       STL_RELEASE_REVISION );
}

// Prints the text of stlGetVersionString with one more space in front, and ends the line.
void stlShowVersionInfo( void )
{
    (void)stlPrintf( " %s ", "Release" );
    (void)stlPrintf( "%s.%d.%d.%d revision(%d)\n",
                     STL_RELEASE_CODE_NAME,
                     STL_RELEASE_MAJOR,
                     STL_RELEASE_MINOR,
                     STL_RELEASE_PATCH,
                     STL_RELEASE_REVISION );
}

// The space after \x92 ends that escape; a hex digit in its place would be read as part of it.
void stlShowCopyright( void )
{
    /* The banner's wide characters travel as UTF-8 through the layer's own output. */
    (void)stlPrintf( "%s\n", "Copyright \xE2\x93\x92 BRISKWARE. All rights reserved." );
}
