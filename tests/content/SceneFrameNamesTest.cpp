// Every screen, run headless by the real `dwell` over the generated assets, must find every
// sprite frame it asks for. To cover a new screen, add its registered scene name (with its
// argument, as `--scene` takes it) to kScenes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifdef DWELL_EXE

namespace fs = std::filesystem;

namespace {

struct SceneRun {
  const char* scene;  // "" runs the start scene
  int frames;
  const char* lang = "";  // "en" or "zh" for --lang; "" leaves the game's default
};

// The screens to walk through; each one runs long enough to build itself and its first overlay.
const SceneRun kScenes[] = {
    {"", 120},
    {"game:1", 120, "en"},
    {"game:1", 120, "zh"},
    {"pause", 120, "en"},
    {"pause", 120, "zh"},
    {"title", 60},
    {"menu", 90},
    {"menu", 90, "en"},
    {"map", 60},
    {"map", 60, "en"},
    {"line:1", 60},
    {"line:6", 60, "en"},
    {"upgrade", 60},
    {"upgrade", 60, "en"},
    {"settings", 60},
    {"settings", 60, "en"},
    {"tutorial", 60},
    {"tutorial", 60, "en"},
    {"centre", 60},
    {"centre", 60, "en"},
    {"collection", 60},
    {"collection", 60, "en"},
    {"notice:0", 60},
    {"notice:0", 60, "en"},
    {"notice:3", 60},
    {"notice:3", 60, "en"},
    {"souvenirs", 60},
    {"souvenirs", 60, "en"},
    {"ranking", 120},
    {"ranking", 120, "en"},
    // The result board until its buttons are in: a timed-out game, a clear, the last stage of a route.
    {"result:3:0:80:40:30:0", 420},
    {"result:5:2:12:86:75:150", 420},
    {"result:5:2:12:86:75:150", 420, "en"},
    {"result:1:3:5:95:90:160", 420},
    {"total:1", 520},
    {"total:1", 520, "en"},
    {"quiz", 120},
    {"quiz", 120, "en"},
    {"answer", 60},
    {"answer", 60, "en"},
    {"popup", 60},
    {"popup", 60, "en"},
    {"souvenir", 60},
    {"fact", 60, "en"},
    {"bylaw:3", 60},
    {"bylaw:3", 60, "en"},
};

struct SceneRunResult {
  int exitCode = -1;
  std::vector<std::string> scenesEntered;
  std::vector<std::string> missingFrames;  // assertion messages about missing sprite frames
};

// Runs `dwell --headless` on the scene in a fresh data directory and collects its report.
SceneRunResult runScene(const SceneRun& run, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path reportFile = dir / "report.json";
  std::string command = "'" + std::string(DWELL_EXE) + "' --headless --seed 7 --data-dir '" +
                        (dir / "data").string() + "' --frames " + std::to_string(run.frames) +
                        " --report '" + reportFile.string() + "'";
  if (*run.scene) command += std::string(" --scene '") + run.scene + "'";
  if (*run.lang) command += std::string(" --lang ") + run.lang;
  command += " >'" + (dir / "out.txt").string() + "' 2>&1";
  SceneRunResult result;
  int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(reportFile);
  nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  if (!report.is_object()) return result;
  for (const auto& scene : report.value("scenes", nlohmann::json::array())) {
    result.scenesEntered.push_back(scene.get<std::string>());
  }
  for (const auto& message : report.value("assertions", nlohmann::json::array())) {
    std::string text = message.get<std::string>();
    if (text.find("Invalid spriteFrameName") != std::string::npos) result.missingFrames.push_back(text);
  }
  return result;
}

class SceneFrameNamesTest : public testing::TestWithParam<SceneRun> {};

TEST_P(SceneFrameNamesTest, HeadlessRunFindsEveryFrame) {
  const SceneRun& run = GetParam();
  // The process id keeps runs of other checkouts on the same machine out of this directory.
  fs::path dir = fs::path(testing::TempDir()) /
                 ("dwell_frames_" + std::to_string(getpid()) + "_" +
                  std::to_string(std::hash<std::string>{}(std::string(run.scene) + run.lang)));
  SceneRunResult result = runScene(run, dir);
  ASSERT_EQ(result.exitCode, 0) << "scene '" << run.scene << "' did not run; see " << dir / "out.txt";
  EXPECT_FALSE(result.scenesEntered.empty()) << run.scene;
  std::ostringstream missing;
  for (const std::string& text : result.missingFrames) missing << "\n  " << text;
  EXPECT_TRUE(result.missingFrames.empty()) << "scene '" << run.scene << "' misses frames:" << missing.str();
  fs::remove_all(dir);
}

std::string sceneLabel(const testing::TestParamInfo<SceneRun>& info) {
  std::string label = *info.param.scene ? info.param.scene : "start";
  if (*info.param.lang) label += std::string("_") + info.param.lang;
  for (char& c : label) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return label;
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneFrameNamesTest, testing::ValuesIn(kScenes), sceneLabel);

}  // namespace

#endif
