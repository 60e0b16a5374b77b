# Compiles every file under an assets folder into a static library, so the
# game needs no files at run time. Look files up with platform::asset("path").
include(${CMAKE_CURRENT_LIST_DIR}/AssetFilter.cmake)

function(tolvo_embed_assets target dir)
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${dir}/*)
  list(FILTER _assets EXCLUDE REGEX "${TOLVO_ASSET_SKIP}")
  set(_out ${CMAKE_BINARY_DIR}/generated/assets.cpp)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${dir} -DOUT=${_out} -P ${CMAKE_SOURCE_DIR}/cmake/GenerateAssets.cmake
    DEPENDS ${_assets} ${CMAKE_SOURCE_DIR}/cmake/GenerateAssets.cmake ${CMAKE_SOURCE_DIR}/cmake/AssetFilter.cmake
    COMMENT "Embedding assets")
  add_library(${target} STATIC ${_out})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()
