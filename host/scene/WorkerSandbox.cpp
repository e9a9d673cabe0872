#include "WorkerSandbox.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace gyro::host {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif

// Calls numbered from here are newer than this filter (or, on x86-64, of the x32
// interface); they fail as on an older kernel, and the C library falls back to the calls
// it knows.
constexpr std::uint32_t kFirstUnknownCall = 452;

// Calls a reader never needs.
constexpr long kRefused[] = {
    // Other programs and processes.
    SYS_execve,
    SYS_execveat,
    SYS_ptrace,
    SYS_process_vm_readv,
    SYS_process_vm_writev,
    SYS_process_madvise,
    SYS_kcmp,
    SYS_pidfd_open,
    SYS_pidfd_send_signal,
    SYS_pidfd_getfd,
    SYS_tkill,
    SYS_unshare,
    SYS_setns,
    SYS_personality,
#ifdef SYS_fork
    SYS_fork,
    SYS_vfork,
#endif
    // The network and shared memory between processes.
    SYS_socket,
    SYS_socketpair,
    SYS_connect,
    SYS_bind,
    SYS_listen,
    SYS_accept,
    SYS_accept4,
    SYS_memfd_create,
    SYS_memfd_secret,
    SYS_shmget,
    SYS_shmat,
    SYS_shmctl,
    SYS_msgget,
    SYS_msgsnd,
    SYS_msgrcv,
    SYS_msgctl,
    SYS_semget,
    SYS_semop,
    SYS_semctl,
    SYS_semtimedop,
    SYS_mq_open,
    SYS_mq_unlink,
    SYS_mq_timedsend,
    SYS_mq_timedreceive,
    SYS_mq_notify,
    SYS_mq_getsetattr,
    SYS_io_uring_setup,
    SYS_io_uring_enter,
    SYS_io_uring_register,
    // Changes to files and folders.
    SYS_mknodat,
    SYS_mkdirat,
    SYS_unlinkat,
    SYS_renameat2,
    SYS_linkat,
    SYS_symlinkat,
    SYS_fchmod,
    SYS_fchmodat,
    SYS_fchown,
    SYS_fchownat,
    SYS_truncate,
    SYS_utimensat,
    SYS_setxattr,
    SYS_lsetxattr,
    SYS_fsetxattr,
    SYS_removexattr,
    SYS_lremovexattr,
    SYS_fremovexattr,
    SYS_name_to_handle_at,
    SYS_open_by_handle_at,
#ifdef SYS_creat
    SYS_creat,
    SYS_mknod,
    SYS_mkdir,
    SYS_rmdir,
    SYS_unlink,
    SYS_rename,
    SYS_link,
    SYS_symlink,
    SYS_chmod,
    SYS_chown,
    SYS_lchown,
    SYS_utime,
    SYS_utimes,
    SYS_futimesat,
#endif
#ifdef SYS_renameat
    SYS_renameat,
#endif
    // The machine.
    SYS_mount,
    SYS_umount2,
    SYS_pivot_root,
    SYS_chroot,
    SYS_swapon,
    SYS_swapoff,
    SYS_reboot,
    SYS_sethostname,
    SYS_setdomainname,
    SYS_init_module,
    SYS_finit_module,
    SYS_delete_module,
    SYS_kexec_load,
    SYS_kexec_file_load,
    SYS_acct,
    SYS_quotactl,
    SYS_settimeofday,
    SYS_clock_settime,
    SYS_clock_adjtime,
    SYS_adjtimex,
    SYS_fanotify_init,
    SYS_bpf,
    SYS_perf_event_open,
    SYS_userfaultfd,
    SYS_keyctl,
    SYS_add_key,
    SYS_request_key,
    SYS_open_tree,
    SYS_move_mount,
    SYS_fsopen,
    SYS_fsconfig,
    SYS_fsmount,
    SYS_fspick,
    SYS_mount_setattr,
    SYS_vhangup,
#ifdef SYS_iopl
    SYS_iopl,
    SYS_ioperm,
#endif
};

// Calls whose arguments are out of the filter's reach; the C library falls back to the
// older calls, whose arguments it sees.
constexpr long kUnsupported[] = {SYS_clone3, SYS_openat2};

constexpr std::uint32_t kWriteFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;

using Program = std::vector<sock_filter>;

constexpr std::uint32_t Errno(int error) {
    return SECCOMP_RET_ERRNO | (std::uint32_t(error) & SECCOMP_RET_DATA);
}

void Return(Program& p, std::uint32_t action) {
    p.push_back(BPF_STMT(BPF_RET | BPF_K, action));
}

void LoadCall(Program& p) {
    p.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
}

// The low half of a 64-bit argument, which holds every flag and number checked here.
void LoadArgument(Program& p, int index) {
    auto offset = static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * index);
    p.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
}

// The call number is loaded; for this call the block decides, and returns.
void ForCall(Program& p, long call, const Program& block) {
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0,
                         static_cast<std::uint8_t>(block.size())));
    p.insert(p.end(), block.begin(), block.end());
}

void RefuseCall(Program& p, long call, std::uint32_t action) {
    ForCall(p, call, {BPF_STMT(BPF_RET | BPF_K, action)});
}

// Allowed while the argument equals the value.
Program OnlyWith(int index, std::uint32_t value) {
    Program p;
    LoadArgument(p, index);
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 1));
    Return(p, SECCOMP_RET_ALLOW);
    Return(p, Errno(EPERM));
    return p;
}

// Refused while the argument has any of the bits; allowed with none.
Program NoneOf(int index, std::uint32_t bits, int error) {
    Program p;
    LoadArgument(p, index);
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1));
    Return(p, Errno(error));
    Return(p, SECCOMP_RET_ALLOW);
    return p;
}

// Allowed while the argument has all of the bits.
Program AllOf(int index, std::uint32_t bits) {
    Program p;
    LoadArgument(p, index);
    p.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, bits));
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, bits, 0, 1));
    Return(p, SECCOMP_RET_ALLOW);
    Return(p, Errno(EPERM));
    return p;
}

// Typing into the terminal the viewer was started from, were one reachable.
Program TerminalInput() {
    Program p;
    LoadArgument(p, 1);
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCSTI, 2, 0));
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCLINUX, 1, 0));
    Return(p, SECCOMP_RET_ALLOW);
    Return(p, Errno(EPERM));
    return p;
}

Program Filter() {
    Program p;
    p.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0));
    Return(p, SECCOMP_RET_KILL_PROCESS);
    LoadCall(p);
    p.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kFirstUnknownCall, 0, 1));
    Return(p, Errno(ENOSYS));
    for (long call : kRefused)
        RefuseCall(p, call, Errno(EPERM));
    for (long call : kUnsupported)
        RefuseCall(p, call, Errno(ENOSYS));
    // Threads, not processes.
    ForCall(p, SYS_clone, AllOf(0, CLONE_THREAD));
    ForCall(p, SYS_openat, NoneOf(2, kWriteFlags, EACCES));
#ifdef SYS_open
    ForCall(p, SYS_open, NoneOf(1, kWriteFlags, EACCES));
#endif
    // Signals to itself only, as abort() sends.
    std::uint32_t self = static_cast<std::uint32_t>(getpid());
    ForCall(p, SYS_kill, OnlyWith(0, self));
    ForCall(p, SYS_tgkill, OnlyWith(0, self));
    ForCall(p, SYS_rt_sigqueueinfo, OnlyWith(0, self));
    ForCall(p, SYS_rt_tgsigqueueinfo, OnlyWith(0, self));
    ForCall(p, SYS_ioctl, TerminalInput());
    Return(p, SECCOMP_RET_ALLOW);
    return p;
}

} // namespace

bool EnterWorkerSandbox() {
#if defined(__x86_64__) || defined(__aarch64__)
    Program program = Filter();
    sock_fprog fprog{static_cast<unsigned short>(program.size()), program.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) < 0)
        return false;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &fprog) == 0;
#else
    return false;
#endif
}

} // namespace gyro::host
