/*
 * stlEnv.cpp: public entries of the user, environment and dynamic-library
 * modules.
 */
#include <stl.h>
#include <sti.h>
#include <sto.h>
#include <stu.h>

/*
 * Users and groups
 */
stlStatus stlGetCurrentUserID( stlUserID  * aUserID,
                               void       * aReserved1,
                               void       * aReserved2,
                               stlGroupID * aGroupID )
{
    (void)aReserved1;
    (void)aReserved2;

    // Nothing is taken back from this call, so the function has no failure path. It has no error
    // stack parameter either.
    stuGetCurrentUserID( aUserID, aGroupID );

    return STL_SUCCESS;
}

// The buffer, its size and the ID go on unchecked, and the status returned is the one the stu call
// gives. The same holds for the other name and directory lookups below.
stlStatus stlGetUserNameByUserID( stlChar       * aUserName,
                                  stlInt32        aUserNameSize,
                                  stlUserID       aUserID,
                                  stlErrorStack * aErrorStack )
{
    return stuGetUserNameByUserID( aUserName, aUserNameSize, aUserID, aErrorStack );
}

stlStatus stlGetHomeDirByUserName( stlChar       * aHomeDir,
                                   stlInt32        aHomeDirSize,
                                   const stlChar * aUserName,
                                   stlErrorStack * aErrorStack )
{
    return stuGetHomeDirByUserName( aHomeDir, aHomeDirSize, aUserName, aErrorStack );
}

// The four reserved pointers are ignored, so NULL or any other value there changes nothing. The
// name is the input; the user and group IDs come back through the first and fourth parameters.
stlStatus stlGetUserIDByUserName( stlUserID     * aUserID,
                                  void          * aReserved1,
                                  void          * aReserved2,
                                  stlGroupID    * aGroupID,
                                  void          * aReserved3,
                                  void          * aReserved4,
                                  const stlChar * aUserName,
                                  stlErrorStack * aErrorStack )
{
    (void)aReserved1;
    (void)aReserved2;
    (void)aReserved3;
    (void)aReserved4;

    return stuGetUserIDByUserName( aUserID, aGroupID, aUserName, aErrorStack );
}

stlStatus stlGetGroupNameByGroupID( stlChar       * aGroupName,
                                    stlInt32        aGroupNameSize,
                                    stlGroupID      aGroupID,
                                    stlErrorStack * aErrorStack )
{
    return stuGetGroupNameByGroupID( aGroupName, aGroupNameSize, aGroupID, aErrorStack );
}

// As with the user lookup, the reserved pointers have no effect and the name comes after the
// output parameter.
stlStatus stlGetGroupIDByGroupName( stlGroupID    * aGroupID,
                                    void          * aReserved1,
                                    void          * aReserved2,
                                    const stlChar * aGroupName,
                                    stlErrorStack * aErrorStack )
{
    (void)aReserved1;
    (void)aReserved2;

    return stuGetGroupIDByGroupName( aGroupID, aGroupName, aErrorStack );
}

// A test for equality, not an ordering: 7 and 7 give STL_TRUE, 7 and 8 give STL_FALSE. Code used
// to strcmp-style results must not read 0 as a match.
stlBool stlCompareUserID( stlUserID aLeft, stlUserID aRight )
{
    return ( aLeft == aRight ) ? STL_TRUE : STL_FALSE;
}

stlBool stlCompareGroupID( stlGroupID aLeft, stlGroupID aRight )
{
    return ( aLeft == aRight ) ? STL_TRUE : STL_FALSE;
}

/*
 * Environment variables
 */
stlStatus stlGetEnv( stlChar       * aValue,
                     stlInt32        aValueSize,
                     const stlChar * aName,
                     stlBool       * aIsFound,
                     stlErrorStack * aErrorStack )
{
    // aIsFound is handed down without being set here, so after a failure it holds whatever the sti
    // call left in it.
    return stiGetEnv( aValue, aValueSize, aName, aIsFound, aErrorStack );
}

stlStatus stlSetEnv( const stlChar * aName,
                     const stlChar * aValue,
                     stlErrorStack * aErrorStack )
{
    return stiSetEnv( aName, aValue, aErrorStack );
}

// Takes just the name; the change applies through the same sti module that stlGetEnv and stlSetEnv
// use.
stlStatus stlDelEnv( const stlChar * aName, stlErrorStack * aErrorStack )
{
    return stiDelEnv( aName, aErrorStack );
}

/*
 * Dynamically loaded libraries
 */
stlStatus stlOpenLibrary( const stlChar * aLibraryPath,
                          stlDsoHandle  * aLibraryHandle,
                          stlErrorStack * aErrorStack )
{
    return stoOpenLibrary( aLibraryPath, aLibraryHandle, aErrorStack );
}

// The handle should be one that stlOpenLibrary filled in and that has not been closed yet, because
// nothing is checked at this level.
stlStatus stlGetSymbol( stlDsoHandle      aLibraryHandle,
                        const stlChar   * aSymbolName,
                        stlDsoSymHandle * aSymbolAddr,
                        stlErrorStack   * aErrorStack )
{
    return stoGetSymbol( aLibraryHandle, aSymbolName, aSymbolAddr, aErrorStack );
}

// No record is kept here of symbols fetched through the handle. The caller has to stop using them
// before closing the library.
stlStatus stlCloseLibrary( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack )
{
    return stoCloseLibrary( aLibraryHandle, aErrorStack );
}
