/*
 * ztqEditCommand.h: \edit: a statement edited in the user's editor.
 */
#ifndef _ZTQ_EDIT_COMMAND_H_
#define _ZTQ_EDIT_COMMAND_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

void      ztqRemoveTrailingSpace( stlChar * aText );
stlStatus ztqMakeEditBuferFile( const stlChar * aPath, const stlChar * aText, stlErrorStack * aErrorStack );
stlStatus ztqGetEditedSql( const stlChar * aPath, stlChar ** aText, stlErrorStack * aErrorStack );
void      ztqReleaseEditedSql( stlChar * aText );

/* aEditor is a shell command line that takes the file as "$1"; aFileName NULL edits history entry aNum. */
stlStatus ztqEditCommand( stlChar       * aEditor,
                          stlChar       * aFileName,
                          stlInt64        aNum,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack );

ZTQ_DECLARE_CMD_FUNC( ztqCmdEdit );

#endif /* _ZTQ_EDIT_COMMAND_H_ */
