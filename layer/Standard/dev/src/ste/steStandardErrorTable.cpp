/*
 * steStandardErrorTable.cpp: messages of the standard layer (codes 11000..11141).
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

/* Rows 11101..11106 are reserved: nothing raises them. */
const stlErrorRecord gSteStandardErrorTable[] =
{
    { STE_SQLSTATE_HY000,  "Invalid argument" },  /* 11000 */
    { STE_SQLSTATE_HY000,  "The operation was incomplete although some processing was performed and the results are partially valid" },  /* 11001 */
    { STE_SQLSTATE_HY000,  "Permission denied '%s'" },  /* 11002 */
    { STE_SQLSTATE_HY000,  "Standard layer has encountered the end of the file" },  /* 11003 */
    { STE_SQLSTATE_HY000,  "Unable to duplicate a file" },  /* 11004 */
    { STE_SQLSTATE_HY000,  "File lock error" },  /* 11005 */
    { STE_SQLSTATE_HY000,  "File unlock error" },  /* 11006 */
    { STE_SQLSTATE_HY000,  "Unable to open the file '%s'" },  /* 11007 */
    { STE_SQLSTATE_HY000,  "Unable to close the file" },  /* 11008 */
    { STE_SQLSTATE_HY000,  "Unable to remove the file" },  /* 11009 */
    { STE_SQLSTATE_HY000,  "Unable to link the file" },  /* 11010 */
    { STE_SQLSTATE_HY000,  "Unable to read the file" },  /* 11011 */
    { STE_SQLSTATE_HY000,  "Unable to write the file" },  /* 11012 */
    { STE_SQLSTATE_HY000,  "Unable to sync the file" },  /* 11013 */
    { STE_SQLSTATE_HY000,  "Unable to seek the file" },  /* 11014 */
    { STE_SQLSTATE_HY000,  "Unable to truncate the file" },  /* 11015 */
    { STE_SQLSTATE_HY000,  "Unable to get the status of the file" },  /* 11016 */
    { STE_SQLSTATE_HY000,  "Unable to create a pipe" },  /* 11017 */
    { STE_SQLSTATE_HY000,  "Unable to wait for the given process" },  /* 11018 */
    { STE_SQLSTATE_HY000,  "Insufficient resource" },  /* 11019 */
    { STE_SQLSTATE_HY000,  "Unable to send signal to given process" },  /* 11020 */
    { STE_SQLSTATE_HY000,  "Unable to set a signal handler" },  /* 11021 */
    { STE_SQLSTATE_HY000,  "Unable to block a signal" },  /* 11022 */
    { STE_SQLSTATE_HY000,  "Unable to set thread attribute" },  /* 11023 */
    { STE_SQLSTATE_HY000,  "Unable to create a thread" },  /* 11024 */
    { STE_SQLSTATE_HY000,  "Unable to join with a terminated thread" },  /* 11025 */
    { STE_SQLSTATE_HY000,  "Unable to set thread once code" },  /* 11026 */
    { STE_SQLSTATE_HY000,  "Truncation occurred on I/O operation" },  /* 11027 */
    { STE_SQLSTATE_HY000,  "The given name(%s) is too long" },  /* 11028 */
    { STE_SQLSTATE_HY000,  "shared memory segment exists" },  /* 11029 */
    { STE_SQLSTATE_HY000,  "Unable to allocate a shared memory segment" },  /* 11030 */
    { STE_SQLSTATE_HY000,  "Unable to attach the shared memory segment" },  /* 11031 */
    { STE_SQLSTATE_HY000,  "Unable to detach the shared memory segment" },  /* 11032 */
    { STE_SQLSTATE_HY000,  "Unable to destroy the shared memory segment" },  /* 11033 */
    { STE_SQLSTATE_HY000,  "Unable to create a semaphore" },  /* 11034 */
    { STE_SQLSTATE_HY000,  "Unable to acquire the given semaphore" },  /* 11035 */
    { STE_SQLSTATE_HY000,  "Unable to release the given semaphore" },  /* 11036 */
    { STE_SQLSTATE_HY000,  "Unable to destroy the given semaphore" },  /* 11037 */
    { STE_SQLSTATE_HY000,  "The given object was busy" },  /* 11038 */
    { STE_SQLSTATE_HY000,  "Operation timed out" },  /* 11039 */
    { STE_SQLSTATE_HY000,  "No such object (%s)" },  /* 11040 */
    { STE_SQLSTATE_HY000,  "Two objects do not match" },  /* 11041 */
    { STE_SQLSTATE_HY000,  "Not enough memory" },  /* 11042 */
    { STE_SQLSTATE_HY000,  "File system is full" },  /* 11043 */
    { STE_SQLSTATE_HY000,  "Unable to execute the program" },  /* 11044 */
    { STE_SQLSTATE_HY000,  "not supported function" },  /* 11045 */
    { STE_SQLSTATE_HY000,  "given buffer does not have enough space" },  /* 11046 */
    { STE_SQLSTATE_HY000,  "invalid network address" },  /* 11047 */
    { STE_SQLSTATE_HY000,  "sendto() system call returned failure" },  /* 11048 */
    { STE_SQLSTATE_HY000,  "recvfrom() system call returned failure" },  /* 11049 */
    { STE_SQLSTATE_HY000,  "failed to get address from socket with getsockname()" },  /* 11050 */
    { STE_SQLSTATE_HY000,  "failed to get peer address from socket with getpeername()" },  /* 11051 */
    { STE_SQLSTATE_HY000,  "failed to manipulate file descriptor with fcntl()" },  /* 11052 */
    { STE_SQLSTATE_HY000,  "failed to manipulate socket descriptor with setsockopt()" },  /* 11053 */
    { STE_SQLSTATE_HY000,  "not implemented feature" },  /* 11054 */
    { STE_SQLSTATE_HY000,  "failed to manipulate device parameters of special file with ioctl()" },  /* 11055 */
    { STE_SQLSTATE_HY000,  "failed to get hostname" },  /* 11056 */
    { STE_SQLSTATE_HY000,  "failed to close a socket" },  /* 11057 */
    { STE_SQLSTATE_HY000,  "failed to shutdown a socket" },  /* 11058 */
    { STE_SQLSTATE_HY000,  "failed to create a socket" },  /* 11059 */
    { STE_SQLSTATE_HY000,  "failed to get property of a file descriptor" },  /* 11060 */
    { STE_SQLSTATE_HY000,  "failed to set property of a file descriptor" },  /* 11061 */
    { STE_SQLSTATE_HY000,  "failed to bind a socket to address" },  /* 11062 */
    { STE_SQLSTATE_HY000,  "failed to listen on a socket" },  /* 11063 */
    { STE_SQLSTATE_HY000,  "failed to accept a connection request with a socket" },  /* 11064 */
    { STE_SQLSTATE_HY000,  "system call was interrupted by a signal" },  /* 11065 */
    { STE_SQLSTATE_HY000,  "failed to get options of a socket" },  /* 11066 */
    { STE_SQLSTATE_HY000,  "failed to connect to an host with a socket" },  /* 11067 */
    { STE_SQLSTATE_HY000,  "failed to wait for some file descriptors with poll()" },  /* 11068 */
    { STE_SQLSTATE_HY000,  "internal error" },  /* 11069 */
    { STE_SQLSTATE_HY000,  "sendmsg() system call returned failure" },  /* 11070 */
    { STE_SQLSTATE_HY000,  "recvmsg() system call returned failure" },  /* 11071 */
    { STE_SQLSTATE_HY000,  "socketpair() system call returned failure" },  /* 11072 */
    { STE_SQLSTATE_HY000,  "converted value is out of range (overflow or underflow)" },  /* 11073 */
    { STE_SQLSTATE_HY000,  "given string is not number" },  /* 11074 */
    { STE_SQLSTATE_HY000,  "invalid file desciptor" },  /* 11075 */
    { STE_SQLSTATE_HY000,  "resource temporarily unavailable" },  /* 11076 */
    { STE_SQLSTATE_HY000,  "given address is already in use" },  /* 11077 */
    { STE_SQLSTATE_HY000,  "failed to initialize communication context" },  /* 11078 */
    { STE_SQLSTATE_HY000,  "failed to finalize communication context" },  /* 11079 */
    { STE_SQLSTATE_HY000,  "failed to connect communication context" },  /* 11080 */
    { STE_SQLSTATE_HY000,  "failed to poll communication context" },  /* 11081 */
    { STE_SQLSTATE_HY000,  "failed to write packet through communication context" },  /* 11082 */
    { STE_SQLSTATE_HY000,  "failed to read packet through communication context" },  /* 11083 */
    { STE_SQLSTATE_HY000,  "failed to send descriptor through communication context" },  /* 11084 */
    { STE_SQLSTATE_HY000,  "failed to receive descriptor through communication context" },  /* 11085 */
    { STE_SQLSTATE_HY000,  "failed to get current file path" },  /* 11086 */
    { STE_SQLSTATE_HY000,  "failed to open library (%s)" },  /* 11087 */
    { STE_SQLSTATE_HY000,  "failed to close library" },  /* 11088 */
    { STE_SQLSTATE_HY000,  "failed to get symbol address (%s)" },  /* 11089 */
    { STE_SQLSTATE_HY000,  "not supported query" },  /* 11090 */
    { STE_SQLSTATE_HY000,  "failed to check file (%s)" },  /* 11091 */
    { STE_SQLSTATE_HY000,  "input is too long" },  /* 11092 */
    { STE_SQLSTATE_HY000,  "system call error (function : %s, error no : %d)" },  /* 11093 */
    { STE_SQLSTATE_HY000,  "divide zero" },  /* 11094 */
    { STE_SQLSTATE_HY000,  "Unable to open a semaphore" },  /* 11095 */
    { STE_SQLSTATE_HY000,  "Unable to close the given semaphore" },  /* 11096 */
    { STE_SQLSTATE_HY000,  "Unable to unlink the given semaphore" },  /* 11097 */
    { STE_SQLSTATE_HY000,  "permission denied - '%s'" },  /* 11098 */
    { STE_SQLSTATE_HY000,  "not supported os" },  /* 11099 */
    { STE_SQLSTATE_HY000,  "Environment variable \"%s\" is not defined." },  /* 11100 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11101 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11102 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11103 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11104 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11105 */
    { STE_SQLSTATE_HY000,  "reserved error" },  /* 11106 */
    { STE_SQLSTATE_HY000,  "failed to set thread affinity." },  /* 11107 */
    { STE_SQLSTATE_HY000,  "failed to create timer." },  /* 11108 */
    { STE_SQLSTATE_HY000,  "failed to set timer." },  /* 11109 */
    { STE_SQLSTATE_HY000,  "failed to destroy timer." },  /* 11110 */
    { STE_SQLSTATE_HY000,  "address is not given." },  /* 11111 */
    { STE_SQLSTATE_HY000,  "Unable to access the message queue." },  /* 11112 */
    { STE_SQLSTATE_HY000,  "A message queue exists." },  /* 11113 */
    { STE_SQLSTATE_HY000,  "Unable to create a message queue." },  /* 11114 */
    { STE_SQLSTATE_HY000,  "The message queue was removed." },  /* 11115 */
    { STE_SQLSTATE_HY000,  "Unable to destroy the message queue." },  /* 11116 */
    { STE_SQLSTATE_HY000,  "Unable to send message." },  /* 11117 */
    { STE_SQLSTATE_HY000,  "Unable to receive message." },  /* 11118 */
    { STE_SQLSTATE_HY000,  "No message was available in the message queue." },  /* 11119 */
    { STE_SQLSTATE_HY000,  "failed to get property of a file status" },  /* 11120 */
    { STE_SQLSTATE_HY000,  "failed to set property of a file status" },  /* 11121 */
    { STE_SQLSTATE_HY000,  "infiniband ibv/rdma interface returned error" },  /* 11122 */
    { STE_SQLSTATE_HY000,  "no infiniband device was found" },  /* 11123 */
    { STE_SQLSTATE_HY000,  "cannot find specified infiniband device" },  /* 11124 */
    { STE_SQLSTATE_HY000,  "cannot find suitable Memory Region for specified ptr and size" },  /* 11125 */
    { STE_SQLSTATE_HY000,  "failed to get semaphore value" },  /* 11126 */
    { STE_SQLSTATE_HY000,  "failed to control pollset" },  /* 11127 */
    { STE_SQLSTATE_HY000,  "failed to create pollset" },  /* 11128 */
    { STE_SQLSTATE_HY000,  "overflow fd" },  /* 11129 */
    { STE_SQLSTATE_HY000,  "invalid INI file format" },  /* 11130 */
    { STE_SQLSTATE_HY000,  "path '%s' does not exist" },  /* 11131 */
    { STE_SQLSTATE_HY000,  "Unable to get maximum undo semaphores per array" },  /* 11132 */
    { STE_SQLSTATE_HY000,  "Unable to create a undo semaphore" },  /* 11133 */
    { STE_SQLSTATE_HY000,  "Unable to bind the given undo semaphore" },  /* 11134 */
    { STE_SQLSTATE_HY000,  "Unable to unbind the given undo semaphore" },  /* 11135 */
    { STE_SQLSTATE_HY000,  "Unable to get the given undo semaphore state" },  /* 11136 */
    { STE_SQLSTATE_HY000,  "Unable to destroy the given undo semaphore" },  /* 11137 */
    { STE_SQLSTATE_HY000,  "Unable to suspend asyncronous io" },  /* 11138 */
    { STE_SQLSTATE_HY000,  "Unable to control the shared memory segment" },  /* 11139 */
    { STE_SQLSTATE_HY000,  "Unable to detach a thread" },  /* 11140 */
    { STE_SQLSTATE_08S01,  "Communication link failure" },  /* 11141 */
    { 0, NULL }
};
