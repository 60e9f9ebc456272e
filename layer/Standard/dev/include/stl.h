/*
 * stl.h: the standard layer's public interface.  Every other layer includes
 * this header and nothing below it.
 */
#ifndef _STL_H_
#define _STL_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlErrorCode.h>
#include <stlCtype.h>
#include <stlStrings.h>
#include <stlMemorys.h>
#include <stlAllocator.h>
#include <stlDynamicAllocator.h>
#include <stlSpinLock.h>
#include <stlStaticHash.h>
#include <stlFile.h>
#include <stlEnv.h>
#include <stlTime.h>
#include <stlThreadProc.h>
#include <stlSignal.h>
#include <stlInitialize.h>
#include <stlNumber.h>
#include <stlIni.h>
#include <stlGetOpt.h>
#include <stlDigest.h>
#include <stlUInt128.h>
#include <stlMsgQueue.h>
#include <stlNetworkIo.h>
#include <stlCommMgr.h>
#include <stlPoll.h>

#endif /* _STL_H_ */
