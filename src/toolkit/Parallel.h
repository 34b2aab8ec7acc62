// SPDX-License-Identifier: MIT
// Work in `count` jobs at once: job(0) on the calling thread, each other on a thread of its own
// (one after the other where none can be started), and their results in order. For the large
// files' parts, whose threads would otherwise each be started and waited for by hand.
#pragma once

#include <cstddef>
#include <future>
#include <type_traits>
#include <vector>

template <typename Job> auto Parallel_run(std::size_t count, Job&& job)
{
    using Result = std::invoke_result_t<Job&, std::size_t>;
    std::vector<std::future<Result>> others;
    for (std::size_t k = 1; k < count; ++k)
        others.push_back(
            std::async(std::launch::async | std::launch::deferred, [&job, k] { return job(k); }));
    if constexpr (std::is_void_v<Result>) {
        if (count > 0)
            job(std::size_t(0));
        for (std::future<void>& other : others)
            other.get();
    } else {
        std::vector<Result> results;
        results.reserve(count);
        if (count > 0)
            results.push_back(job(std::size_t(0)));
        for (std::future<Result>& other : others)
            results.push_back(other.get());
        return results;
    }
}
