// "SounderEn.dll": the echo-sounder program's English resources and nothing else. The program
// loads it by name when its language setting asks for English.
