#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace vesk::test {

// Runs operation on a thread of its own that has given up the superuser's rights to pass over file
// permissions, so that a read-only folder binds the test as it binds a person, also under root.
// Capabilities belong to a thread: the rest of the test program keeps its own.
inline void WithoutOverridingPermissions(const std::function<void()>& operation) {
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            ::syscall(SYS_capset, &header, data);
        }
        operation();
    });
    thread.join();
}

}  // namespace vesk::test
