/*
 * steFatal.h: the fatal-signal handler and the handlers it replaced.
 */
#ifndef _STE_FATAL_H_
#define _STE_FATAL_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlSignal.h>

/*
 * Installed for SIGABRT, SIGSEGV, SIGFPE, SIGILL and SIGBUS: hands
 * "SIGNAL(%d) recieved" to the fatal handler and aborts if it returns.
 */
void steFatalHandler( stlInt32 aSignalNo, void * aSigInfo, void * aContext );

/*
 * Installs steFatalHandler for one of the five signals and keeps the
 * handler it replaces, unless that is steFatalHandler itself (an earlier,
 * failed initialisation installed it): the default handler calls the kept
 * one, and must never call itself.
 */
stlStatus steInstallFatalSignalHandler( stlInt32 aSignalNo, stlErrorStack * aErrorStack );

/* The handler kept for one of the five signals; the default action for any other. */
stlSignalExFunc steGetPreviousSignalHandler( stlInt32 aSignalNo );

/* What installs the handlers: stlSetSignalHandlerEx, replaced only by tests. */
typedef stlStatus (*steSetSignalHandlerExFunc)( stlInt32          aSignalNo,
                                                stlSignalExFunc   aNewFunc,
                                                stlSignalExFunc * aOldFunc,
                                                stlErrorStack   * aErrorStack );
extern steSetSignalHandlerExFunc gSteSetSignalHandlerEx;

#endif /* _STE_FATAL_H_ */
