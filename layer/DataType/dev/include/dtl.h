/*
 * dtl.h: the data-type layer's public interface: the type catalogue, the
 * value record and the per-type value functions, character sets and
 * datetime formats.
 */
#ifndef _DTL_H_
#define _DTL_H_ 1

#include <stl.h>
#include <dtlDef.h>
#include <dtlErrorCode.h>
#include <dtlCharacterSet.h>
#include <dtlDataType.h>
#include <dtlNumeric.h>
#include <dtlDateTime.h>

#endif /* _DTL_H_ */
