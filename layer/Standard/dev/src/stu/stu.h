/*
 * stu.h: user module (user and group database lookups).
 */
#ifndef _STU_H_
#define _STU_H_ 1

#include <stl.h>

/* Translates between user and group ids and their names, and finds home directories, through the
   system's user and group databases; the ids of the running process come straight from the kernel.
   The lookups report failure by status and error stack, while stuGetCurrentUserID cannot fail.
   Text results go to a buffer of the caller's, whose size counts the terminator; a text that does
   not fit is cut and reported as a failure. */
void      stuGetCurrentUserID( stlUserID * aUserID, stlGroupID * aGroupID );
stlStatus stuGetUserNameByUserID( stlChar       * aUserName,
                                  stlInt32        aUserNameSize,
                                  stlUserID       aUserID,
                                  stlErrorStack * aErrorStack );
stlStatus stuGetHomeDirByUserName( stlChar       * aHomeDir,
                                   stlInt32        aHomeDirSize,
                                   const stlChar * aUserName,
                                   stlErrorStack * aErrorStack );
stlStatus stuGetUserIDByUserName( stlUserID     * aUserID,
                                  stlGroupID    * aGroupID,
                                  const stlChar * aUserName,
                                  stlErrorStack * aErrorStack );
stlStatus stuGetGroupNameByGroupID( stlChar       * aGroupName,
                                    stlInt32        aGroupNameSize,
                                    stlGroupID      aGroupID,
                                    stlErrorStack * aErrorStack );
stlStatus stuGetGroupIDByGroupName( stlGroupID    * aGroupID,
                                    const stlChar * aGroupName,
                                    stlErrorStack * aErrorStack );

#endif /* _STU_H_ */
