/*
 * stlEnv.h: users and groups, environment variables, resource limits and
 * dynamically loaded libraries.
 */
#ifndef _STL_ENV_H_
#define _STL_ENV_H_ 1

#include <sys/resource.h>
#include <stlDef.h>
#include <stlError.h>

/*
 * Users and groups
 */
typedef uid_t stlUserID;
typedef gid_t stlGroupID;

/* Scratch areas of the re-entrant user and group database lookups. */
#define STL_USER_LOOKUP_BUFFER_SIZE   2048
/* A group entry also carries the names of its members, so it needs more room than a user entry.
   The re-entrant lookups fail with ERANGE when the area is too small. */
#define STL_GROUP_LOOKUP_BUFFER_SIZE  8192

/* The reserved arguments are not read; pass NULL. */
stlStatus stlGetCurrentUserID( stlUserID  * aUserID,
                               void       * aReserved1,
                               void       * aReserved2,
                               stlGroupID * aGroupID );
stlStatus stlGetUserNameByUserID( stlChar       * aUserName,
                                  stlInt32        aUserNameSize,
                                  stlUserID       aUserID,
                                  stlErrorStack * aErrorStack );
stlStatus stlGetHomeDirByUserName( stlChar       * aHomeDir,
                                   stlInt32        aHomeDirSize,
                                   const stlChar * aUserName,
                                   stlErrorStack * aErrorStack );
/* The name comes last, behind the reserved slots. Those are void *, so a non-const pointer put
   into the wrong slot still compiles; count the positions when changing a call. */
stlStatus stlGetUserIDByUserName( stlUserID     * aUserID,
                                  void          * aReserved1,
                                  void          * aReserved2,
                                  stlGroupID    * aGroupID,
                                  void          * aReserved3,
                                  void          * aReserved4,
                                  const stlChar * aUserName,
                                  stlErrorStack * aErrorStack );
stlStatus stlGetGroupNameByGroupID( stlChar       * aGroupName,
                                    stlInt32        aGroupNameSize,
                                    stlGroupID      aGroupID,
                                    stlErrorStack * aErrorStack );
stlStatus stlGetGroupIDByGroupName( stlGroupID    * aGroupID,
                                    void          * aReserved1,
                                    void          * aReserved2,
                                    const stlChar * aGroupName,
                                    stlErrorStack * aErrorStack );
/* The result is a stlBool, not a negative, zero or positive order, so it cannot serve as a sort
   comparison. */
stlBool stlCompareUserID( stlUserID aLeft, stlUserID aRight );
stlBool stlCompareGroupID( stlGroupID aLeft, stlGroupID aRight );

/*
 * Environment variables
 */
stlStatus stlGetEnv( stlChar       * aValue,
                     stlInt32        aValueSize,
                     const stlChar * aName,
                     stlBool       * aIsFound,
                     stlErrorStack * aErrorStack );
/* The environment belongs to the process, so a new value is seen by all of its threads. */
stlStatus stlSetEnv( const stlChar * aName,
                     const stlChar * aValue,
                     stlErrorStack * aErrorStack );
/* Not supported: a call is a fatal assertion. */
stlStatus stlDelEnv( const stlChar * aName, stlErrorStack * aErrorStack );

/*
 * Resource limits (read and set through the sts module, which has no public
 * entry) and the resources they are named by.
 */
typedef struct stlResourceLimit
{
    /* In setrlimit terms this is the soft limit, the one the kernel enforces; it may not exceed
       mMax. */
    stlUInt64 mCurrent;
    stlUInt64 mMax;
} stlResourceLimit;

/* On 64-bit Linux this is the largest unsigned value, so it compares above every finite limit, but
   adding 1 wraps it to 0. Test for it before doing arithmetic. */
#define STL_RESOURCE_LIMIT_INFINITY  ( (stlUInt64)RLIM_INFINITY )

#define STL_RESOURCE_CORE_SIZE   RLIMIT_CORE
/* Counted in seconds of processor time, unlike the size limits, which are in bytes. */
#define STL_RESOURCE_CPU_TIME    RLIMIT_CPU
#define STL_RESOURCE_DATA_SIZE   RLIMIT_DATA
#define STL_RESOURCE_FILE_SIZE   RLIMIT_FSIZE
/* One more than the highest descriptor number allowed: a limit of 1024 permits 0 to 1023. */
#define STL_RESOURCE_OPEN_FILES  RLIMIT_NOFILE
#define STL_RESOURCE_STACK_SIZE  RLIMIT_STACK
#define STL_RESOURCE_AS_SIZE     RLIMIT_AS
/* On Linux this counts the threads of the real user, not those of the calling process alone. */
#define STL_RESOURCE_PROCESSES   RLIMIT_NPROC

/*
 * Dynamically loaded libraries
 */
typedef void * stlDsoHandle;
typedef void * stlDsoSymHandle;

stlStatus stlOpenLibrary( const stlChar * aLibraryPath,
                          stlDsoHandle  * aLibraryHandle,
                          stlErrorStack * aErrorStack );
/* The name must match the exported symbol exactly, so a C++ function is found by its plain name
   only if it is declared extern "C". */
stlStatus stlGetSymbol( stlDsoHandle      aLibraryHandle,
                        const stlChar   * aSymbolName,
                        stlDsoSymHandle * aSymbolAddr,
                        stlErrorStack   * aErrorStack );
/* Addresses obtained from stlGetSymbol point into the library and must not be used once it is
   unloaded. */
stlStatus stlCloseLibrary( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack );

#endif /* _STL_ENV_H_ */
