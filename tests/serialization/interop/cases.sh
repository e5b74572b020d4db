# The save records that the golden files and the interop check are made of, each as a name, a
# record kind and changes from the fresh-start values in the savefile tool's syntax. Sourced by
# bash; `save_cases CALLBACK` calls CALLBACK NAME KIND CHANGE... once per record.

# 165 bytes: its length prefix takes two bytes.
long_scene_name="$(printf 'ArcadeMainGame-%.0s' {1..11})"

save_cases() {
  local each=$1
  "$each" progress-default progress
  "$each" progress-varied progress sceneAtQuit=ArcadeMainGame gameComplete=true \
    'taskComplete=[true, true, true, true, true, false, true, false, true, true, false, false, true, true, true, false, true, true, false, true, false, true]' \
    'gameHighScores=[123456, -7]' hintTracker=21 littleBHighScore=2147483647 \
    'pieceTracker[0]=true' 'pieceTracker[30]=true' 'pieceTracker[42]=true' \
    'tapeTracker=[true, false, true, false, true, true]' 'hatTracker=[false, true, true]' \
    messageFromOrvex=true versionNumber=1.2 arcadeVolume=0.05
  "$each" progress-null-high-scores progress gameHighScores=null sceneAtQuit=OfficeStart
  "$each" progress-version-0 progress versionNumber=0 arcadeVolume=0.75 'taskComplete[4]=true'
  "$each" progress-non-ascii-scene progress 'sceneAtQuit=Büro – Spielhalle 夜 ☂ 🎮'
  "$each" progress-long-scene progress "sceneAtQuit=$long_scene_name"
  "$each" comfort-default comfort
  "$each" comfort-varied comfort arcadeVolume=0.025 versionNumber=1 smoothLocomotion=true \
    smoothLeft=false maxTurnSpeed=165 maxLocoSpeed=4.5 snapDegrees=5 smoothTurning=true
}
