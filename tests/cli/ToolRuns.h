// What the command-line tools' tests share: one run of a program to its end, and draws as a CSV.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/Process.h"
#include "history/DrawHistory.h"

struct Outcome {
  std::string status;  // "exit N"
  std::string out, err;
};

// Runs program to its end (a hang fails after two minutes), its output kept in out and err.
inline Outcome RunToEnd(const std::string& program, const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env,
                        const std::filesystem::path& out, const std::filesystem::path& err) {
  e2e::Child child(program, args, env, out, err);
  EXPECT_TRUE(child.Started());
  const std::optional<int> status = child.Wait(std::chrono::seconds(120));
  EXPECT_TRUE(status.has_value()) << program << " did not end";
  return {status ? e2e::DescribeStatus(*status) : "running", child.Out(), child.Err()};
}

// The draws as a CSV without the tool: header and "n,n1,...,n5" lines (no date column).
inline std::string CsvOf(const std::vector<DrawRecord>& draws) {
  std::string text = "draw,n1,n2,n3,n4,n5\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    text += std::to_string(i + 1);
    for (auto n : draws[i]) text += "," + std::to_string(n);
    text += "\n";
  }
  return text;
}
