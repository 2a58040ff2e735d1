#pragma once

// Disk failures made on purpose, for tests of what survives them.
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <juce_core/juce_core.h>

namespace FileFailures
{
    /** Makes file permissions bind the calling thread even when it runs as root (CI
        containers do): the capabilities that override them leave its effective set
        until destruction. Permission tests are meaningless without this. */
    class ScopedPermissionsBind
    {
    public:
        ScopedPermissionsBind()
        {
            header.version = _LINUX_CAPABILITY_VERSION_3;
            header.pid = 0;

            if (syscall (SYS_capget, &header, saved) != 0)
                return;

            __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
            const auto mask = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            reduced[0].effective &= mask;
            changed = syscall (SYS_capset, &header, reduced) == 0;
        }

        ~ScopedPermissionsBind()
        {
            if (changed)
                syscall (SYS_capset, &header, saved);
        }

        /** True when a folder without write permission really refuses a new file. */
        static bool folderRefusesWrites (const juce::File& readOnlyFolder)
        {
            const auto probe = readOnlyFolder.getChildFile ("probe");
            const bool created = probe.create().wasOk();
            probe.deleteFile();
            return ! created;
        }

    private:
        __user_cap_header_struct header {};
        __user_cap_data_struct saved[2] {};
        bool changed = false;
    };

    /** A disk that fills up: files of this process cannot grow beyond maxBytes, and a
        write past it fails (EFBIG) instead of killing the process. */
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t maxBytes)
        {
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            getrlimit (RLIMIT_FSIZE, &saved);
            rlimit limited = saved;
            limited.rlim_cur = maxBytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit saved {};
        void (*previousHandler) (int) = nullptr;
    };

    /** A fresh folder under the system's temporary folder, deleted afterwards. */
    struct ScopedFolder
    {
        ScopedFolder()
        {
            folder.createDirectory();
        }

        ~ScopedFolder()
        {
            folder.deleteRecursively();
        }

        // Inside the test process's own home folder: test processes run side by side, and
        // a name free in the shared temporary folder can be taken by another one meanwhile.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                      .getNonexistentChildFile ("vo-presets", "", false);
    };
}
